// The emulated EGA. See Ega.h for the storage; the notes here are about behaviour.
//
// Text in the graphics displays is drawn into character cells: each printed character
// replaces its whole cell, glyph pixels in the foreground colour and the rest in colour 0.
// Text runs on from the last column to column 1 of the next row. It never scrolls the
// screen by itself: once the last cell of row 25 has been written, the cursor stays on that
// cell and further characters are dropped until the cursor is moved (by MoveCursor,
// ClearScreen, PrintLine or a display switch). Only PrintLine scrolls, and only rows 1-24,
// so the message line on row 25 stays where it is.
#include "platform/Ega.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Glyphs.h"

namespace {

constexpr int kTextRows = 25;
constexpr int kScrollRows = 24;  // PrintLine scrolls rows 1-24
constexpr int kPlayWidth = 640, kPlayHeight = 350;
constexpr int kTitleWidth = 320, kTitleHeight = 200;
constexpr std::uint8_t kBlank = 0x20;

// The cursor of the text display: an underscore on these rows of the 8 x 14 cell.
constexpr int kCursorTop = 11, kCursorBottom = 12;

int WidthOf(Display d) { return d == Display::Title ? kTitleWidth : kPlayWidth; }
int HeightOf(Display d) { return d == Display::Title ? kTitleHeight : kPlayHeight; }
int PagesOf(Display d) { return d == Display::Play ? 2 : 1; }
bool ValidColour(int c) { return c >= 0 && c <= 15; }

int BytesPerPlaneRow(int width) { return (width + 7) / 8; }

// Formats a number the way the game prints it: a blank or "-", the digits, one blank.
// Whole numbers print as integers; other values with up to 7 significant digits, in plain
// notation while that stays readable (a leading "0." is written "."), else as d.ddddddE+xx.
std::string FormatNumber(double value) {
  std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return sign + "Inf ";
  char buffer[64];
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return sign + buffer + " ";
  }
  // Seven significant digits: mantissa digits and decimal exponent.
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (exponent >= 0 && exponent < 7) {
    // Rounding may have made a whole number of it (e.g. 2.00000001): no point then.
    text = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
    while (static_cast<int>(text.size()) < exponent + 1) text += '0';
    if (static_cast<int>(digits.size()) > exponent + 1) {
      text += '.';
      text.append(digits, exponent + 1);
    }
  } else if (exponent < 0 && exponent >= -7) {
    // The point and -exponent - 1 zeros, made in one piece: GCC 12 takes the literal
    // assigned and then appended to for an overlapping copy (a false -Wrestrict).
    text.assign(static_cast<std::size_t>(-exponent), '0');
    text[0] = '.';
    text += digits;
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) {
      text += '.';
      text.append(digits, 1);
    }
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += buffer;
  }
  return sign + text + " ";
}

}  // namespace

Ega::Ega() { Reset(Display::Text); }

bool Ega::BlinkOnAt(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds / kBlinkHalfSeconds)) % 2 == 0;
}

double Ega::UntilBlinkTurn(double seconds) {
  const double phase = std::floor(seconds / kBlinkHalfSeconds) + 1;
  return phase * kBlinkHalfSeconds - seconds;
}

std::array<std::uint8_t, 3> Ega::EgaRgb(int egaColour) {
  const int c = egaColour & 63;
  auto level = [c](int twoThirdsBit, int oneThirdBit) {
    return static_cast<std::uint8_t>(((c >> twoThirdsBit) & 1) * 0xAA +
                                     ((c >> oneThirdBit) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

std::array<std::uint8_t, 3> Ega::DisplayRgb(Display display, int value) {
  if (display != Display::Title) return EgaRgb(value);
  // A 200-line display drives a CGA-type monitor: bits 0-2 are B, G, R at 2/3, bit 4 adds
  // 1/3 to all three, and the monitor turns dark yellow into brown.
  const int c = value & 63;
  const int i = (c >> 4) & 1;
  std::array<std::uint8_t, 3> rgb{};
  for (int channel = 0; channel < 3; ++channel) {
    const int bit = (c >> (2 - channel)) & 1;
    rgb[channel] = static_cast<std::uint8_t>(bit * 0xAA + i * 0x55);
  }
  if ((c & 7) == 6 && i == 0) rgb[1] = 0x55;
  return rgb;
}

std::array<int, 16> Ega::DefaultPalette() {
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

std::array<int, 16> Ega::DefaultPalette(Display display) {
  if (display != Display::Title) return DefaultPalette();
  return {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23};
}

int Ega::Width() const { return WidthOf(display_); }
int Ega::Height() const { return HeightOf(display_); }
int Ega::TextColumns() const { return columns_; }
int Ega::CellHeight() const {
  return display_ == Display::Title ? glyphs::kShortHeight : glyphs::kTallHeight;
}
int Ega::PageCount() const { return PagesOf(display_); }

bool Ega::OnScreen(int x, int y) const {
  return Graphics() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

// A new display: cleared, default palette and colours, cursor home.
void Ega::Reset(Display display) {
  display_ = display;
  columns_ = display == Display::Title ? 40 : 80;
  palette_ = DefaultPalette(display);
  fg_ = Graphics() ? 15 : 7;
  bg_ = 0;
  cursorRow_ = 1;
  cursorCol_ = 1;
  pastLastCell_ = false;
  drawPage_ = 0;
  shownPage_ = 0;
  const std::size_t pixels = static_cast<std::size_t>(Width()) * Height();
  for (int page = 0; page < 2; ++page) {
    if (Graphics() && page < PageCount()) {
      pages_[page].assign(pixels, 0);
    } else {
      pages_[page].clear();
      pages_[page].shrink_to_fit();
    }
  }
  if (Graphics()) {
    textChars_.clear();
    textAttrs_.clear();
  } else {
    textChars_.assign(80 * kTextRows, kBlank);
    textAttrs_.assign(80 * kTextRows, 0x07);
  }
  changed_.Resize(Height());
  Touch();
}

bool Ega::SetDisplay(Display display, int drawPage, int shownPage) {
  const int pages = PagesOf(display);
  if (drawPage < 0 || drawPage >= pages || shownPage < 0 || shownPage >= pages) return false;
  if (display != display_) Reset(display);
  drawPage_ = drawPage;
  if (shownPage != shownPage_) {
    shownPage_ = shownPage;
    Touch();
  }
  return true;
}

bool Ega::SetTextColumns(int columns) {
  if (columns == 80) return true;
  if (columns != 40) return false;
  if (display_ == Display::Title) return true;
  if (display_ != Display::Play) return false;  // no 40-column text display here
  Reset(Display::Title);
  return true;
}

void Ega::SetColour(int fg) {
  if (ValidColour(fg)) fg_ = fg;
}

void Ega::SetColour(int fg, int bg) {
  if (Graphics()) {
    // In graphics the background is the EGA colour shown for palette index 0.
    if (!ValidColour(fg) || bg < 0 || bg > 63) return;
    fg_ = fg;
    bg_ = bg;
    if (palette_[0] != bg) {
      palette_[0] = bg;
      Touch();
    }
  } else {
    if (!ValidColour(fg) || !ValidColour(bg)) return;
    fg_ = fg;
    bg_ = bg;
  }
}

void Ega::ClearScreen() {
  if (Graphics()) {
    std::fill(pages_[drawPage_].begin(), pages_[drawPage_].end(), 0);
  } else {
    std::fill(textChars_.begin(), textChars_.end(), kBlank);
    std::fill(textAttrs_.begin(), textAttrs_.end(), static_cast<std::uint8_t>(bg_ << 4 | fg_));
  }
  cursorRow_ = 1;
  cursorCol_ = 1;
  pastLastCell_ = false;
  if (Graphics()) {
    DrawnOnShown(0, Height() - 1);
  } else {
    Touch();
  }
}

bool Ega::MoveCursor(int row, int col, int shown) {
  const int newRow = row == -1 ? cursorRow_ : row;
  const int newCol = col == -1 ? cursorCol_ : col;
  if (newRow < 1 || newRow > kTextRows || newCol < 1 || newCol > columns_) return false;
  if (shown < -1 || shown > 1) return false;
  cursorRow_ = newRow;
  cursorCol_ = newCol;
  if (shown != -1) cursorShown_ = shown == 1;
  pastLastCell_ = false;
  if (!Graphics()) Touch();  // only the text display shows a cursor
  return true;
}

// Writes one character cell at the given text position.
void Ega::PutCell(int row, int col, std::uint8_t code) {
  if (!Graphics()) {
    const int cell = (row - 1) * 80 + (col - 1);
    textChars_[cell] = code;
    textAttrs_[cell] = static_cast<std::uint8_t>(bg_ << 4 | fg_);
    return;
  }
  const int height = CellHeight();
  const std::uint8_t* glyph = glyphs::ForHeight(code, height);
  const int x0 = (col - 1) * glyphs::kWidth;
  const int y0 = (row - 1) * height;
  for (int gy = 0; gy < height; ++gy) {
    std::uint8_t* out = DrawRow(y0 + gy) + x0;
    for (int gx = 0; gx < glyphs::kWidth; ++gx) {
      out[gx] = (glyph[gy] & (0x80 >> gx)) ? static_cast<std::uint8_t>(fg_) : 0;
    }
  }
}

void Ega::PrintText(const std::string& text) {
  bool drawn = false;
  const int firstRow = cursorRow_;
  int lastRow = cursorRow_;
  for (const char ch : text) {
    if (pastLastCell_) break;
    PutCell(cursorRow_, cursorCol_, static_cast<std::uint8_t>(ch));
    drawn = true;
    lastRow = cursorRow_;
    if (cursorCol_ < columns_) {
      ++cursorCol_;
    } else if (cursorRow_ < kTextRows) {
      cursorCol_ = 1;
      ++cursorRow_;
    } else {
      pastLastCell_ = true;  // the cursor stays on the last cell
    }
  }
  if (!drawn) return;
  if (Graphics()) {
    DrawnOnShown((firstRow - 1) * CellHeight(), lastRow * CellHeight() - 1);
  } else {
    Touch();  // the text display shows its cursor
  }
}

// Moves text rows 2-24 up one row and blanks row 24 (colour 0 in graphics, blanks in the
// current colours in the text display). Row 25 is left alone.
void Ega::ScrollTextRows() {
  if (Graphics()) {
    const int height = CellHeight();
    std::uint8_t* page = pages_[drawPage_].data();
    const std::size_t rowBytes = static_cast<std::size_t>(Width()) * height;
    std::memmove(page, page + rowBytes, rowBytes * (kScrollRows - 1));
    std::memset(page + rowBytes * (kScrollRows - 1), 0, rowBytes);
    DrawnOnShown(0, kScrollRows * height - 1);
  } else {
    std::memmove(textChars_.data(), textChars_.data() + 80, 80 * (kScrollRows - 1));
    std::memmove(textAttrs_.data(), textAttrs_.data() + 80, 80 * (kScrollRows - 1));
    std::fill_n(textChars_.begin() + 80 * (kScrollRows - 1), 80, kBlank);
    std::fill_n(textAttrs_.begin() + 80 * (kScrollRows - 1), 80,
                static_cast<std::uint8_t>(bg_ << 4 | fg_));
    Touch();
  }
}

void Ega::PrintLine(const std::string& text) {
  PrintText(text);
  // The line ends on the row of its last character. Text that exactly fills a row has moved
  // the cursor on to column 1 of the next row already (after a character the cursor is in
  // column 1 only then), and that must not add a blank line.
  int lastRow = cursorRow_;
  if (pastLastCell_) {
    lastRow = kTextRows;
  } else if (!text.empty() && cursorCol_ == 1) {
    lastRow = cursorRow_ - 1;
  }
  pastLastCell_ = false;
  if (lastRow >= kScrollRows) {
    ScrollTextRows();
    cursorRow_ = kScrollRows;
  } else {
    cursorRow_ = lastRow + 1;
  }
  cursorCol_ = 1;
  if (!Graphics()) Touch();
}

void Ega::PrintNumber(double value) { PrintText(FormatNumber(value)); }

bool Ega::SetPixel(int x, int y, int colour) {
  if (!OnScreen(x, y) || !ValidColour(colour)) return false;
  DrawRow(y)[x] = static_cast<std::uint8_t>(colour);
  DrawnOnShown(y, y);
  return true;
}

int Ega::GetPixel(int x, int y) const {
  if (!OnScreen(x, y)) return -1;
  return DrawRow(y)[x];
}

int Ega::PagePixel(int page, int x, int y) const {
  if (!OnScreen(x, y) || page < 0 || page >= PageCount()) return -1;
  return pages_[page][static_cast<std::size_t>(y) * Width() + x];
}

std::uint8_t Ega::TextChar(int row, int col) const {
  if (Graphics() || row < 1 || row > kTextRows || col < 1 || col > 80) return 0;
  return textChars_[(row - 1) * 80 + (col - 1)];
}

std::uint8_t Ega::TextAttr(int row, int col) const {
  if (Graphics() || row < 1 || row > kTextRows || col < 1 || col > 80) return 0;
  return textAttrs_[(row - 1) * 80 + (col - 1)];
}

bool Ega::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2) || !ValidColour(colour)) return false;
  // Bresenham, both end points drawn.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    DrawRow(y)[x] = static_cast<std::uint8_t>(colour);
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  DrawnOnShown(std::min(y1, y2), std::max(y1, y2));
  return true;
}

bool Ega::DrawBox(int x1, int y1, int x2, int y2, int colour) {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2) || !ValidColour(colour)) return false;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  const auto c = static_cast<std::uint8_t>(colour);
  std::fill(DrawRow(top) + left, DrawRow(top) + right + 1, c);
  std::fill(DrawRow(bottom) + left, DrawRow(bottom) + right + 1, c);
  for (int y = top; y <= bottom; ++y) {
    DrawRow(y)[left] = c;
    DrawRow(y)[right] = c;
  }
  DrawnOnShown(top, bottom);
  return true;
}

// Scan-line fill with an explicit stack of seeds: every pixel reachable from the seed through
// up, down, left and right steps over pixels not of the border colour gets `colour`. Pixels
// already visited carry a mark in the bit above the colour's four (never set otherwise) until
// the fill ends, so a fill colour that is not the border (or equals it) neither stops the
// fill early nor makes it loop, and nothing the size of the screen is touched beside it.
//
// The game refills the same region again and again (the strip around the message line).
// A fill remembers the spans it filled and the border pixels around them: while the spans
// hold no border pixel and those pixels are all still the border, the region is the same
// and the spans are filled again without a search.
bool Ega::FloodFill(int x, int y, int colour, int border) {
  if (!OnScreen(x, y) || !ValidColour(colour) || !ValidColour(border)) return false;
  const int width = Width(), height = Height();
  std::uint8_t* page = pages_[drawPage_].data();
  const auto b = static_cast<std::uint8_t>(border);
  const auto c = static_cast<std::uint8_t>(colour);
  if (page[y * width + x] == b) return true;
  const FillKey key{drawPage_, width, height, x, y, border};
  if (!(key == fillKey_ && SameRegion(b))) {
    fillKey_ = {};
    FindRegion(x, y, b);
    fillKey_ = key;
  }
  for (const FillSpan& span : fillSpans_) {
    std::uint8_t* line = page + span.y * width;
    bool changed = false;
    for (int px = span.left; px <= span.right; ++px) changed = changed || line[px] != c;
    if (!changed) continue;
    std::fill(line + span.left, line + span.right + 1, c);
    DrawnOnShown(span.y, span.y);
  }
  return true;
}

bool Ega::SameRegion(std::uint8_t border) const {
  const std::uint8_t* page = pages_[drawPage_].data();
  const int width = Width();
  for (const FillSpan& span : fillSpans_) {
    const std::uint8_t* line = page + span.y * width;
    if (std::find(line + span.left, line + span.right + 1, border) != line + span.right + 1)
      return false;
  }
  for (const FillSpan& run : fillBorder_) {
    const std::uint8_t* line = page + run.y * width;
    for (int px = run.left; px <= run.right; ++px)
      if (line[px] != border) return false;
  }
  return true;
}

void Ega::FindRegion(int x, int y, std::uint8_t b) {
  const int width = Width(), height = Height();
  std::uint8_t* page = pages_[drawPage_].data();
  constexpr std::uint8_t kSeen = 0x80;
  auto open = [&](std::uint8_t p) { return p != b && (p & kSeen) == 0; };
  fillStack_.clear();
  fillSpans_.clear();
  fillBorder_.clear();
  fillStack_.push_back({x, y});
  while (!fillStack_.empty()) {
    const FillPoint seed = fillStack_.back();
    fillStack_.pop_back();
    std::uint8_t* line = page + seed.y * width;
    if (!open(line[seed.x])) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && open(line[left - 1])) --left;
    while (right < width - 1 && open(line[right + 1])) ++right;
    if (left > 0 && line[left - 1] == b) fillBorder_.push_back({left - 1, seed.y, left - 1});
    if (right < width - 1 && line[right + 1] == b)
      fillBorder_.push_back({right + 1, seed.y, right + 1});
    for (int px = left; px <= right; ++px) line[px] |= kSeen;
    fillSpans_.push_back({left, seed.y, right});
    // One seed for each run of fillable pixels in the rows above and below the span; the
    // runs of border pixels there are the region's edge.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      const std::uint8_t* next = page + ny * width;
      for (int px = left; px <= right;) {
        const std::uint8_t p = next[px];
        int end = px;
        if (p == b) {
          while (end + 1 <= right && next[end + 1] == b) ++end;
          fillBorder_.push_back({px, ny, end});
        } else if ((p & kSeen) == 0) {
          fillStack_.push_back({px, ny});
          while (end + 1 <= right && open(next[end + 1])) ++end;
        } else {
          while (end + 1 <= right && next[end + 1] != b && (next[end + 1] & kSeen) != 0) ++end;
        }
        px = end + 1;
      }
    }
  }
  for (const FillSpan& span : fillSpans_) {
    std::uint8_t* line = page + span.y * width;
    for (int px = span.left; px <= span.right; ++px) line[px] &= static_cast<std::uint8_t>(~kSeen);
  }
}

bool Ega::CaptureBlock(int x1, int y1, int x2, int y2, ImageBlock& block) const {
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return false;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int width = right - left + 1, height = bottom - top + 1;
  const int planeBytes = BytesPerPlaneRow(width);
  block.assign(4 + static_cast<std::size_t>(height) * 4 * planeBytes, 0);
  block[0] = static_cast<std::uint8_t>(width & 0xFF);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height & 0xFF);
  block[3] = static_cast<std::uint8_t>(height >> 8);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* pixels = DrawRow(top + row) + left;
    std::uint8_t* out = block.data() + 4 + static_cast<std::size_t>(row) * 4 * planeBytes;
    for (int px = 0; px < width; ++px) {
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (px & 7));
      for (int plane = 0; plane < 4; ++plane) {
        if ((pixels[px] >> plane) & 1) out[plane * planeBytes + px / 8] |= mask;
      }
    }
  }
  return true;
}

bool Ega::PutBlock(int x, int y, const ImageBlock& block, PutMode mode) {
  if (block.size() < 4 || !OnScreen(x, y)) return false;
  const int width = block[0] | block[1] << 8;
  const int height = block[2] | block[3] << 8;
  const int planeBytes = BytesPerPlaneRow(width);
  if (block.size() < 4 + static_cast<std::size_t>(height) * 4 * planeBytes) return false;
  if (width == 0 || height == 0) return true;  // an empty block draws nothing
  if (!OnScreen(x + width - 1, y + height - 1)) return false;
  // Eight pixels at a time: each plane byte spread to one bit in each of eight bytes.
  static const std::array<std::uint64_t, 256> spread = [] {
    std::array<std::uint64_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        if (byte & (0x80 >> bit)) table[byte] |= std::uint64_t{1} << (8 * bit);
      }
    }
    return table;
  }();
  // Byte k of `eight` is the pixel k to the right; on a little-endian machine that is the
  // order of the bytes in memory, and eight whole pixels go in one load and store.
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const bool xorMode = mode == PutMode::Xor;
  const int wholeBytes = kLittle ? width / 8 : 0;
  for (int row = 0; row < height; ++row) {
    std::uint8_t* pixels = DrawRow(y + row) + x;
    const std::uint8_t* in = block.data() + 4 + static_cast<std::size_t>(row) * 4 * planeBytes;
    auto spreadAt = [&](int b) {
      return spread[in[b]] | spread[in[planeBytes + b]] << 1 | spread[in[2 * planeBytes + b]] << 2 |
             spread[in[3 * planeBytes + b]] << 3;
    };
    int b = 0;
    for (; b < wholeBytes; ++b) {
      std::uint64_t eight = spreadAt(b);
      std::uint8_t* out = pixels + b * 8;
      if (xorMode) {
        std::uint64_t shown = 0;
        std::memcpy(&shown, out, 8);
        eight ^= shown;
      }
      std::memcpy(out, &eight, 8);
    }
    for (; b * 8 < width; ++b) {
      const std::uint64_t eight = spreadAt(b);
      const int count = std::min(8, width - b * 8);
      std::uint8_t* out = pixels + b * 8;
      for (int k = 0; k < count; ++k) {
        const auto value = static_cast<std::uint8_t>(eight >> (8 * k));
        out[k] = xorMode ? static_cast<std::uint8_t>(out[k] ^ value) : value;
      }
    }
  }
  DrawnOnShown(y, y + height - 1);
  return true;
}

void Ega::SetPalette(const PaletteTable& table) {
  bool changed = false;
  for (int i = 0; i < 16; ++i) {
    const int value = table[i];
    if (value < 0 || value > 63) continue;  // -1 leaves the entry as it is
    if (palette_[i] != value) {
      palette_[i] = value;
      changed = true;
    }
  }
  if (changed) Touch();
}

std::vector<std::uint8_t> Ega::RenderRgb(bool blinkOn) const {
  const std::size_t count = static_cast<std::size_t>(Width()) * Height();
  std::vector<std::uint32_t> argb(count);
  RenderArgb(blinkOn, argb.data());
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    rgb[i * 3] = static_cast<std::uint8_t>(argb[i] >> 16);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(argb[i] >> 8);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>(argb[i]);
  }
  return rgb;
}

void Ega::RenderArgb(bool blinkOn, std::uint32_t* argb) const {
  RenderArgbRows(blinkOn, 0, Height() - 1, argb);
}

void Ega::RenderArgbRows(bool blinkOn, int first, int last, std::uint32_t* argb) const {
  first = std::max(first, 0);
  last = std::min(last, Height() - 1);
  if (first > last) return;
  const int width = Width();
  std::array<std::uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) {
    const std::array<std::uint8_t, 3> c = DisplayRgb(display_, palette_[i]);
    colours[i] = 0xFF000000u | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
  }
  if (Graphics()) {
    const std::uint8_t* page = pages_[shownPage_].data() + static_cast<std::size_t>(first) * width;
    const std::size_t count = static_cast<std::size_t>(last + 1 - first) * width;
    for (std::size_t i = 0; i < count; ++i) argb[i] = colours[page[i] & 15];
    return;
  }
  for (int y = first; y <= last; ++y) {
    const int row = y / glyphs::kTallHeight + 1, gy = y % glyphs::kTallHeight;
    const bool cursorRow =
        blinkOn && cursorShown_ && row == cursorRow_ && gy >= kCursorTop && gy <= kCursorBottom;
    std::uint32_t* out = argb + static_cast<std::size_t>(y - first) * width;
    for (int col = 1; col <= 80; ++col, out += glyphs::kWidth) {
      const int cell = (row - 1) * 80 + (col - 1);
      std::uint8_t bits = glyphs::Tall(textChars_[cell])[gy];
      if (cursorRow && col == cursorCol_) bits = 0xFF;
      const int fg = textAttrs_[cell] & 15, bg = textAttrs_[cell] >> 4;
      for (int gx = 0; gx < glyphs::kWidth; ++gx) {
        out[gx] = colours[(bits & (0x80 >> gx)) ? fg : bg];
      }
    }
  }
}
