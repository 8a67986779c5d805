#pragma once
// The picture a host shows, kept in step with the card. At each present only the rows the card
// marked are converted and compared (every row when the text cursor's blink turned on the
// text display, or the picture is new or of a new size), and the rows that really changed are
// copied in and reported, so that a host sends or scales only those.

#include <cstdint>
#include <utility>
#include <vector>

class Ega;

class ShownPicture {
 public:
  using Run = std::pair<int, int>;  // [first, last], both included

  // Brings the copy up to the card's picture drawn with the cursor `blink`, then clears the
  // card's marks. `whole` takes the whole picture, as for a new one. Returns false when no row
  // changed. A whole picture is one run of every row and column.
  bool Update(Ega& ega, bool blink, bool whole = false);
  // Forgets the picture, so that the next Update takes it whole.
  void Forget() { pixels_.clear(); }

  int Width() const { return width_; }
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  // The runs of changed rows, top to bottom (runs fewer than eight rows apart are one), and
  // the columns [left, right] that changed in each.
  const std::vector<Run>& Runs() const { return runs_; }
  const std::vector<Run>& Columns() const { return columns_; }

 private:
  void TakeChangedRows(const std::uint32_t* rows, int first, int last);

  std::vector<std::uint32_t> pixels_;  // the card's ARGB words of the picture shown
  std::vector<std::uint32_t> frame_;   // the marked rows, converted
  std::vector<Run> marked_, runs_, columns_;
  int width_ = 0;
  int height_ = 0;
  bool blink_ = false;
};
