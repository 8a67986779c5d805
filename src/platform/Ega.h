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
  // Bumped whenever what RenderRgb would return may have changed.
  std::uint64_t Generation() const { return generation_; }

  // RGB of an EGA colour 0-63.
  static std::array<std::uint8_t, 3> EgaRgb(int egaColour);
  static std::array<int, 16> DefaultPalette();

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
  std::array<std::vector<std::uint8_t>, 2> pages_;  // graphics pages, 1 byte per pixel
  std::vector<std::uint8_t> textChars_;             // text display, 80 x 25
  std::vector<std::uint8_t> textAttrs_;
  // Helpers are the implementer's (text cell drawing, scrolling, glyph lookup, fills).
  void Touch() { ++generation_; }
  friend struct EgaTestAccess;
};
