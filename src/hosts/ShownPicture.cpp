/*
 * Update either converts the card's whole picture straight into pixels_, or converts the marked
 * rows into frame_ and lets TakeChangedRows copy over those that differ. Both ways fill runs_ and
 * columns_ in step, one column span for each run of rows, and the next Update replaces them. The
 * card's marks are cleared last, once they have been read.
 */
#include "hosts/ShownPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/Ega.h"

bool ShownPicture::Update(Ega& ega, bool blink, bool whole) {
  const int w = ega.Width(), h = ega.Height();
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  const bool blinkTurned = blink != blink_;
  blink_ = blink;
  runs_.clear();
  columns_.clear();
  // Forget only empties pixels_, so the size test here is what catches a forgotten picture.
  if (whole || w != width_ || h != height_ || pixels_.size() != pixels) {
    width_ = w;
    height_ = h;
    pixels_.resize(pixels);
    ega.RenderArgb(blink, pixels_.data());
    runs_.push_back({0, h - 1});
    columns_.push_back({0, w - 1});
  } else {
    if (blinkTurned && ega.CurrentDisplay() == Display::Text) {
      marked_.assign(1, {0, h - 1});
    } else {
      ega.RowsChanged().Runs(marked_);
    }
    frame_.resize(pixels);
    // Each run is converted to the start of frame_, so it must be compared before the next one
    // overwrites it.
    for (const auto& [first, last] : marked_) {
      ega.RenderArgbRows(blink, first, last, frame_.data());
      TakeChangedRows(frame_.data(), first, last);
    }
  }
  ega.ClearChangedRows();
  return !runs_.empty();
}

// Compares rows [first, last] of a converted picture (`rows` holds row `first` on) with the
// picture shown, copies in those that differ and adds them to the runs.
void ShownPicture::TakeChangedRows(const std::uint32_t* rows, int first, int last) {
  constexpr int kJoinRows = 8;
  const int w = width_;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  for (int y = first; y <= last; ++y, rows += w) {
    std::uint32_t* to = pixels_.data() + static_cast<std::size_t>(y) * w;
    if (std::memcmp(rows, to, rowBytes) == 0) continue;
    // The rows are known to differ, so both scans stop inside the row without a bounds check.
    int left = 0, right = w - 1;
    while (rows[left] == to[left]) ++left;
    while (rows[right] == to[right]) --right;
    std::memcpy(to, rows, rowBytes);
    // After a changed row 10, row 18 extends the run (18 - 10 = 8) and row 19 starts a new one.
    if (!runs_.empty() && y - runs_.back().second <= kJoinRows) {
      runs_.back().second = y;
      columns_.back() = {std::min(columns_.back().first, left),
                         std::max(columns_.back().second, right)};
    } else {
      runs_.push_back({y, y});
      columns_.push_back({left, right});
    }
  }
}
