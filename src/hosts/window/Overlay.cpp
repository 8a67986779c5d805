#include "hosts/window/Overlay.h"

#include <algorithm>

#include "hosts/Demo.h"
#include "hosts/window/HelpPage.h"
#include "hosts/window/WindowControls.h"
#include "platform/Cp437.h"
#include "platform/Glyphs.h"
#include "ui/MapCells.h"

namespace overlay {

namespace {

constexpr std::uint32_t kGround = 0xE0000000u;  // nearly opaque black
constexpr std::uint32_t kFrame = 0xFFFFFFFFu;
constexpr std::uint32_t kTitle = 0xFFFFFF55u;  // the card's yellow
constexpr std::uint32_t kText = 0xFFFFFFFFu;
constexpr int kMaxChars = kColumns - 4;

void Fill(std::vector<std::uint32_t>& canvas, int x0, int y0, int x1, int y1, std::uint32_t c) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, kWidth), y1 = std::min(y1, kHeight);
  for (int y = y0; y < y1; ++y) {
    std::fill(canvas.begin() + y * kWidth + x0, canvas.begin() + y * kWidth + x1, c);
  }
}

// A box's dimmed ground with its one-pixel frame, the corners (left, top) and (right, bottom)
// exclusive.
void FramedGround(std::vector<std::uint32_t>& canvas, int left, int top, int right, int bottom) {
  Fill(canvas, left, top, right, bottom, kGround);
  Fill(canvas, left, top, right, top + 1, kFrame);
  Fill(canvas, left, bottom - 1, right, bottom, kFrame);
  Fill(canvas, left, top, left + 1, bottom, kFrame);
  Fill(canvas, right - 1, top, right, bottom, kFrame);
}

void PutText(std::vector<std::uint32_t>& canvas, int x, int y, const std::string& cp437,
             std::uint32_t colour, int scale = 1) {
  for (const char ch : cp437) {
    const std::uint8_t* glyph = glyphs::Tall(static_cast<std::uint8_t>(ch));
    for (int py = 0; py < glyphs::kTallHeight * scale && y + py < kHeight; ++py) {
      for (int px = 0; px < glyphs::kWidth * scale && x + px < kWidth; ++px) {
        if (y + py >= 0 && x + px >= 0 && (glyph[py / scale] & (0x80 >> (px / scale)))) {
          canvas[(y + py) * kWidth + x + px] = colour;
        }
      }
    }
    x += glyphs::kWidth * scale;
  }
}

// A note's box: its text rows and this many pixels above and below (a frame, a gap), so that
// it stays off the rows around its area (the glyphs leave their cells' top two rows blank).
constexpr int kNoteMargin = 2;

// The lines (code page 437) of a note in `area`, centred in it, one cell of margin on either
// side, on the dimmed ground in a frame, in the title's colour.
void DrawNoteBox(std::vector<std::uint32_t>& canvas, const std::vector<std::string>& lines,
                 const NoteArea& area) {
  if (lines.empty()) return;
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const int cellW = glyphs::kWidth, cellH = glyphs::kTallHeight;
  const int areaLeft = (area.firstColumn - 1) * cellW;
  const int areaWidth = (area.lastColumn - area.firstColumn + 1) * cellW;
  const int innerW = static_cast<int>(widest) * cellW;
  const int x = areaLeft + (areaWidth - innerW) / 2;
  const int y = (area.row - 1) * cellH;
  const int left = x - cellW, right = x + innerW + cellW;
  const int top = y - kNoteMargin;
  // Within the canvas: the last row's glyphs leave their cell's bottom rows blank.
  const int bottom = std::min(y + static_cast<int>(lines.size()) * cellH + kNoteMargin, kHeight);
  FramedGround(canvas, left, top, right, bottom);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int indent = (innerW - static_cast<int>(lines[i].size()) * cellW) / 2;
    PutText(canvas, x + indent, y + static_cast<int>(i) * cellH, lines[i], kTitle);
  }
}

}  // namespace

void Clear(std::vector<std::uint32_t>& canvas) {
  canvas.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
}

void DrawBox(std::vector<std::uint32_t>& canvas, const std::vector<std::string>& lines, int row,
             bool centred, int scale) {
  if (canvas.size() != static_cast<std::size_t>(kWidth) * kHeight) Clear(canvas);
  scale = std::max(scale, 1);
  const std::size_t maxChars = static_cast<std::size_t>(kMaxChars / scale);
  std::vector<std::string> text;
  std::size_t widest = 0;
  for (const std::string& line : lines) {
    std::string bytes = Utf8ToCp437(line);
    if (bytes.size() > maxChars) bytes = "..." + bytes.substr(bytes.size() - (maxChars - 3));
    widest = std::max(widest, bytes.size());
    text.push_back(std::move(bytes));
  }
  const int cellW = glyphs::kWidth * scale, cellH = glyphs::kTallHeight * scale;
  const int innerW = static_cast<int>(widest) * cellW;
  const int innerH = static_cast<int>(text.size()) * cellH;
  const int x = (kWidth - innerW) / 2;
  const int y = row > 0 ? (row - 1) * cellH : (kHeight - innerH) / 2;
  // One cell of margin left and right, half a cell above and below, a one-pixel frame.
  const int left = x - cellW, right = x + innerW + cellW;
  const int top = y - cellH / 2, bottom = y + innerH + cellH / 2;
  FramedGround(canvas, left, top, right, bottom);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int indent = centred ? (innerW - static_cast<int>(text[i].size()) * cellW) / 2 : 0;
    PutText(canvas, x + indent, y + static_cast<int>(i) * cellH, text[i], i == 0 ? kTitle : kText,
            scale);
  }
}

NoteArea NoteAreaFor(Display display) {
  switch (display) {
    case Display::Play:
      // The stock room's top corner: from inside the factory's left wall to the column
      // before the sign's frame.
      return {2, 2, 4, cells::kElevatorSign.col - 2};
    case Display::Title:
      return {2, 2, 42, kColumns - 1};
    case Display::Text:
      break;
  }
  return {24, 2, 3, kColumns - 2};
}

int NoteChars(const NoteArea& area) { return area.lastColumn - area.firstColumn + 1 - 2; }

int NoteTop(const NoteArea& area) { return (area.row - 1) * glyphs::kTallHeight - kNoteMargin; }

int NoteBottom(const NoteArea& area) {
  return std::min((area.row - 1 + area.rows) * glyphs::kTallHeight + kNoteMargin, kHeight);
}

std::vector<std::string> NoteLines(const std::string& note, const NoteArea& area) {
  const std::size_t width = static_cast<std::size_t>(NoteChars(area));
  std::vector<std::string> lines;
  std::string line, word;
  const auto endWord = [&] {
    if (word.empty()) return;
    if (word.size() > width) word = "..." + word.substr(word.size() - (width - 3));
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (std::size_t at = 0; at <= note.size();) {
    std::size_t end = note.find('\n', at);
    if (end == std::string::npos) end = note.size();
    for (const char c : Utf8ToCp437(note.substr(at, end - at) + " ")) {
      if (c == ' ') {
        endWord();
      } else {
        word += c;
      }
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    at = end + 1;
  }
  if (lines.size() > static_cast<std::size_t>(area.rows)) {
    // The last line shown says that more was cut.
    lines.resize(static_cast<std::size_t>(area.rows));
    std::string& last = lines.back();
    last = last.substr(0, std::min(last.size(), width - 3)) + "...";
  }
  return lines;
}

void DrawWindowOverlay(std::vector<std::uint32_t>& canvas, const WindowOverlay& what) {
  Clear(canvas);
  // Beside the game's sound question, which stands on the title's last rows.
  if (!what.question.empty()) DrawBox(canvas, {what.question}, 19);
  bool box = true;
  const int scale = what.small ? 2 : 1;
  if (what.quit) {
    DrawBox(canvas, QuitLines(), 0, true, scale);
  } else if (what.help) {
    DrawBox(canvas, what.small ? CompactHelpLines() : what.helpLines, 0, false, scale);
  } else if (what.paused) {
    DrawBox(canvas, PausedLines(what.pauseEndsWithFocus), 0, true, scale);
  } else {
    box = false;
  }
  const NoteArea area = NoteAreaFor(what.display);
  std::vector<std::string> lines = NoteLines(what.note, area);
  if (what.demo && !box && lines.size() < static_cast<std::size_t>(area.rows)) {
    lines.insert(lines.begin(), Utf8ToCp437(demo::kBanner));
  }
  DrawNoteBox(canvas, lines, area);
}

}  // namespace overlay
