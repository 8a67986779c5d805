// The marks of changed rows the card keeps for the hosts that present its picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ChangedRows.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

// Returns the runs as pairs of first and last row, both included. The pair put in beforehand would
// show up in the comparison if old contents survived the call.
Runs RunsOf(const ChangedRows& rows) {
  Runs runs{{-5, -5}};  // Runs empties what it is given
  rows.Runs(runs);
  return runs;
}

TEST(ChangedRows, MarksMakeRunsTopToBottom) {
  // Each case marks rows through a function, so that the order of calls is part of what is tested:
  // 5 to 6 before 2 to 4 must still give the single run 2 to 6.
  struct Case {
    std::string name;
    std::function<void(ChangedRows&)> marks;  // on 10 rows, none marked
    Runs runs;
  };
  const Case cases[] = {
      {"none", [](ChangedRows&) {}, {}},
      {"one row", [](ChangedRows& r) { r.Mark(3, 3); }, {{3, 3}}},
      {"first and last row", [](ChangedRows& r) { r.Mark(0, 0), r.Mark(9, 9); }, {{0, 0}, {9, 9}}},
      {"rows that meet are one run", [](ChangedRows& r) { r.Mark(5, 6), r.Mark(2, 4); }, {{2, 6}}},
      {"overlapping marks", [](ChangedRows& r) { r.Mark(2, 5), r.Mark(4, 7); }, {{2, 7}}},
      {"a gap of one row", [](ChangedRows& r) { r.Mark(1, 2), r.Mark(4, 4); }, {{1, 2}, {4, 4}}},
      {"past the edges is cut off",
       [](ChangedRows& r) { r.Mark(-4, 1), r.Mark(8, 40); },
       {{0, 1}, {8, 9}}},
      {"wholly outside marks nothing", [](ChangedRows& r) { r.Mark(-4, -1), r.Mark(10, 12); }, {}},
      {"first after last marks nothing", [](ChangedRows& r) { r.Mark(6, 5); }, {}},
      {"all", [](ChangedRows& r) { r.Mark(3, 3), r.MarkAll(); }, {{0, 9}}},
      {"cleared", [](ChangedRows& r) { r.Mark(3, 3), r.Clear(); }, {}},
      {"marked after a clear",
       [](ChangedRows& r) { r.MarkAll(), r.Clear(), r.Mark(7, 8); },
       {{7, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangedRows rows(10);
    // Needed because a new picture starts with every row marked; without it each case would report
    // the run 0 to 9.
    rows.Clear();
    c.marks(rows);
    EXPECT_EQ(RunsOf(rows), c.runs);
    EXPECT_EQ(rows.Any(), !c.runs.empty());
    // Goes one row past either end of the ten: rows -1 and 10 lie in no run, so asking about them
    // must answer false.
    for (int row = -1; row <= 10; ++row) {
      bool inRun = false;
      for (const auto& [first, last] : c.runs) inRun = inRun || (row >= first && row <= last);
      EXPECT_EQ(rows.Marked(row), inRun) << "row " << row;
    }
  }
}

// The host has seen nothing of a new picture, so all its rows count as changed until the first
// Clear.
TEST(ChangedRows, ANewOrResizedPictureIsMarkedWhole) {
  ChangedRows rows(4);
  EXPECT_EQ(RunsOf(rows), (Runs{{0, 3}}));
  rows.Clear();
  // The marks were just cleared, so the run 0 to 5 shows that resizing marks the old rows too, and
  // not just the added rows 4 and 5.
  rows.Resize(6);
  EXPECT_EQ(rows.Rows(), 6);
  EXPECT_EQ(RunsOf(rows), (Runs{{0, 5}}));
  // A picture of no rows has nothing to mark.
  ChangedRows none;
  // With no rows there is no last row to mark up to, and the range 0 to 3 is cut off to nothing.
  // Runs must still empty the list it is given.
  none.MarkAll();
  none.Mark(0, 3);
  EXPECT_FALSE(none.Any());
  EXPECT_EQ(RunsOf(none), Runs{});
}

}  // namespace
