/*
 * Keeps one byte per row and a flag that is true exactly when some byte is set, so clearing or
 * listing an unmarked picture returns without visiting the rows.
 */
#include "platform/ChangedRows.h"

#include <algorithm>

void ChangedRows::Resize(int rows) {
  marks_.assign(static_cast<std::size_t>(std::max(rows, 0)), 1);
  any_ = !marks_.empty();
}

void ChangedRows::Mark(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, Rows() - 1);
  if (first > last) return;
  std::fill(marks_.begin() + first, marks_.begin() + last + 1, std::uint8_t{1});
  any_ = true;
}

void ChangedRows::MarkAll() { Mark(0, Rows() - 1); }

void ChangedRows::Clear() {
  if (!any_) return;
  std::fill(marks_.begin(), marks_.end(), std::uint8_t{0});
  any_ = false;
}

void ChangedRows::Runs(std::vector<std::pair<int, int>>& runs) const {
  runs.clear();
  if (!any_) return;
  for (int row = 0; row < Rows(); ++row) {
    if (marks_[static_cast<std::size_t>(row)] == 0) continue;
    // With rows 2, 3 and 5 marked, row 3 extends the run {2,2} to {2,3} and row 5 opens {5,5}.
    if (!runs.empty() && runs.back().second == row - 1) {
      runs.back().second = row;
    } else {
      runs.push_back({row, row});
    }
  }
}
