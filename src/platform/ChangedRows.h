// Which rows of a picture may have changed since its viewer last looked: one mark a row, so
// that marking rows costs a few stores and a viewer that never looks pays nothing more.
//
// The card marks the rows it draws on the shown picture, and all of them when the whole
// picture may change (a palette change, another page shown, another display); a host that
// presents the picture converts and compares only the marked rows, then clears the marks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class ChangedRows {
 public:
  // A picture of `rows` rows, every one of them marked (nothing is known of it yet).
  explicit ChangedRows(int rows = 0) { Resize(rows); }
  void Resize(int rows);
  int Rows() const { return static_cast<int>(marks_.size()); }

  // Marks rows first..last, both included; rows outside the picture are left out.
  void Mark(int first, int last);
  void MarkAll();
  void Clear();

  bool Any() const { return any_; }
  bool Marked(int row) const {
    return row >= 0 && row < Rows() && marks_[static_cast<std::size_t>(row)] != 0;
  }
  // The runs [first, last] of marked rows, top to bottom, into `runs` (emptied first).
  void Runs(std::vector<std::pair<int, int>>& runs) const;

 private:
  std::vector<std::uint8_t> marks_;
  bool any_ = false;
};
