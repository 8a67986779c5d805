// The emulated EGA: video memory, palette and text cursor of the three displays, held in
// plain memory with no knowledge of any window system.
//
// Pixels are stored one byte per pixel per page (values 0-15); the planar layout exists only
// in ImageBlocks, which are converted on capture and put. The text display keeps 80 x 25
// character cells (code page 437 byte + attribute). Presenting a frame means asking for the
// shown page converted to RGB through the current palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ChangedRows.h"
#include "platform/Services.h"

class Ega {
 public:
  Ega();

  // Every operation returns false when it fails (nothing drawn, nothing changed); the
  // services turn that into the error policy.
  bool SetDisplay(Display display, int drawPage, int shownPage);
  bool SetTextColumns(int columns);
  void SetColour(int fg);
  void SetColour(int fg, int bg);
  void ClearScreen();
  bool MoveCursor(int row, int col, int shown);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorCol_; }
  bool CursorShown() const { return cursorShown_; }
  void PrintText(const std::string& text);
  void PrintLine(const std::string& text);
  void PrintNumber(double value);
  bool DrawLine(int x1, int y1, int x2, int y2, int colour);
  bool DrawBox(int x1, int y1, int x2, int y2, int colour);
  bool FloodFill(int x, int y, int colour, int border);
  bool SetPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;  // -1 outside the screen
  bool CaptureBlock(int x1, int y1, int x2, int y2, ImageBlock& block) const;
  bool PutBlock(int x, int y, const ImageBlock& block, PutMode mode);
  void SetPalette(const PaletteTable& table);

  // Facts for presentation, screenshots and tests.
  Display CurrentDisplay() const { return display_; }
  int Width() const;   // 640, 320, or 640 for the text display as shown
  int Height() const;  // 350, 200, or 350 for the text display as shown
  int TextColumns() const;
  int DrawPage() const { return drawPage_; }
  int ShownPage() const { return shownPage_; }
  const std::array<int, 16>& Palette() const { return palette_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  // Pixel value 0-15 of a page of the graphics displays.
  int PagePixel(int page, int x, int y) const;
  // Character and attribute (bg << 4 | fg) of a cell of the text display, 1-based.
  std::uint8_t TextChar(int row, int col) const;
  std::uint8_t TextAttr(int row, int col) const;
  // The shown page as the player sees it, RGB 8-bit, Width() x Height(), no cursor.
  // `blinkOn` draws the text cursor when it is shown.
  std::vector<std::uint8_t> RenderRgb(bool blinkOn = false) const;
  // The card blinks its cursor every 16 frames of its 60 Hz refresh: 8 frames on, 8 off.
  static constexpr double kBlinkHalfSeconds = 8.0 / 60.0;
  // Whether the blink is in its on half at `seconds`.
  static bool BlinkOnAt(double seconds);
  // Seconds from `seconds` until the blink next turns on or off.
  static double UntilBlinkTurn(double seconds);
  // The same picture as 0xFFRRGGBB words into `argb`, Width() x Height() of them, without
  // allocating (the window converts every changed frame).
  void RenderArgb(bool blinkOn, std::uint32_t* argb) const;
  // Rows first..last of that picture (within 0..Height() - 1), one after another into `argb`.
  void RenderArgbRows(bool blinkOn, int first, int last, std::uint32_t* argb) const;
  // The rows of the picture RenderArgb draws that may have changed since ClearChangedRows
  // (all of them on a new display): drawing on the shown page marks the rows drawn, and a
  // palette change, another page shown, a display switch or any change of the text display
  // marks them all. The text cursor's blink is the host's own and marks nothing.
  const ChangedRows& RowsChanged() const { return changed_; }
  void ClearChangedRows() { changed_.Clear(); }
  // Bumped whenever what RenderRgb would return may have changed.
  std::uint64_t Generation() const { return generation_; }

  // RGB of an EGA colour 0-63.
  static std::array<std::uint8_t, 3> EgaRgb(int egaColour);
  static std::array<int, 16> DefaultPalette();
  // The default palette of a display: the 350-line one above, or 0-7, 16-23 for the title
  // display, whose 200 lines are decoded the CGA way (bit 4 intensity, colour 6 brown).
  static std::array<int, 16> DefaultPalette(Display display);
  // RGB of a palette value (0-63) as `display` decodes it.
  static std::array<std::uint8_t, 3> DisplayRgb(Display display, int value);

 private:
  Display display_ = Display::Text;
  int drawPage_ = 0;
  int shownPage_ = 0;
  int columns_ = 80;
  std::array<int, 16> palette_{};
  int fg_ = 7;
  int bg_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorShown_ = false;
  std::uint64_t generation_ = 1;
  ChangedRows changed_;
  std::array<std::vector<std::uint8_t>, 2> pages_;  // graphics pages, 1 byte per pixel
  std::vector<std::uint8_t> textChars_;             // text display, 80 x 25
  std::vector<std::uint8_t> textAttrs_;
  // Set when text has filled the last cell of row 25: further characters are dropped
  // until the cursor is moved (text never scrolls the screen by itself).
  bool pastLastCell_ = false;
  // Scratch of FloodFill: a pixel is visited when its entry equals the current stamp, so the
  // array needs no clearing between fills.
  // FloodFill's work lists, kept from fill to fill.
  struct FillPoint {
    int x, y;
  };
  struct FillSpan {
    int left, y, right;
  };
  struct FillKey {
    int page = -1, width = 0, height = 0, x = 0, y = 0, border = 0;
    bool operator==(const FillKey&) const = default;
  };
  std::vector<FillPoint> fillStack_;
  std::vector<FillSpan> fillSpans_;   // the region of the last fill, row by row
  std::vector<FillSpan> fillBorder_;  // the border pixels around it
  FillKey fillKey_;                   // what the last fill started from
  bool SameRegion(std::uint8_t border) const;
  void FindRegion(int x, int y, std::uint8_t border);

  // The whole picture may have changed.
  void Touch() {
    changed_.MarkAll();
    ++generation_;
  }
  bool Graphics() const { return display_ != Display::Text; }
  int CellHeight() const;
  int PageCount() const;
  void Reset(Display display);
  bool OnScreen(int x, int y) const;
  std::uint8_t* DrawRow(int y) { return pages_[drawPage_].data() + y * Width(); }
  const std::uint8_t* DrawRow(int y) const { return pages_[drawPage_].data() + y * Width(); }
  // Rows top..bottom of the drawing page were drawn on.
  void DrawnOnShown(int top, int bottom) {
    if (drawPage_ != shownPage_) return;
    changed_.Mark(top, bottom);
    ++generation_;
  }
  void PutCell(int row, int col, std::uint8_t code);
  void ScrollTextRows();
  friend struct EgaTestAccess;
};
