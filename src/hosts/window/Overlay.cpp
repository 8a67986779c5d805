#include "hosts/window/Overlay.h"

#include <algorithm>

#include "hosts/Demo.h"
#include "hosts/window/WindowControls.h"
#include "platform/Cp437.h"
#include "platform/Glyphs.h"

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

void PutText(std::vector<std::uint32_t>& canvas, int x, int y, const std::string& cp437,
             std::uint32_t colour) {
  for (const char ch : cp437) {
    const std::uint8_t* glyph = glyphs::Tall(static_cast<std::uint8_t>(ch));
    for (int gy = 0; gy < glyphs::kTallHeight && y + gy < kHeight; ++gy) {
      for (int gx = 0; gx < glyphs::kWidth && x + gx < kWidth; ++gx) {
        if (glyph[gy] & (0x80 >> gx)) canvas[(y + gy) * kWidth + x + gx] = colour;
      }
    }
    x += glyphs::kWidth;
  }
}

}  // namespace

void Clear(std::vector<std::uint32_t>& canvas) {
  canvas.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
}

void DrawBox(std::vector<std::uint32_t>& canvas, const std::vector<std::string>& lines, int row,
             bool centred) {
  if (canvas.size() != static_cast<std::size_t>(kWidth) * kHeight) Clear(canvas);
  std::vector<std::string> text;
  std::size_t widest = 0;
  for (const std::string& line : lines) {
    std::string bytes = Utf8ToCp437(line);
    if (bytes.size() > kMaxChars) bytes = "..." + bytes.substr(bytes.size() - (kMaxChars - 3));
    widest = std::max(widest, bytes.size());
    text.push_back(std::move(bytes));
  }
  const int cellW = glyphs::kWidth, cellH = glyphs::kTallHeight;
  const int innerW = static_cast<int>(widest) * cellW;
  const int innerH = static_cast<int>(text.size()) * cellH;
  const int x = (kWidth - innerW) / 2;
  const int y = row > 0 ? (row - 1) * cellH : (kHeight - innerH) / 2;
  // One cell of margin left and right, half a cell above and below, a one-pixel frame.
  const int left = x - cellW, right = x + innerW + cellW;
  const int top = y - cellH / 2, bottom = y + innerH + cellH / 2;
  Fill(canvas, left, top, right, bottom, kGround);
  Fill(canvas, left, top, right, top + 1, kFrame);
  Fill(canvas, left, bottom - 1, right, bottom, kFrame);
  Fill(canvas, left, top, left + 1, bottom, kFrame);
  Fill(canvas, right - 1, top, right, bottom, kFrame);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int indent = centred ? (innerW - static_cast<int>(text[i].size()) * cellW) / 2 : 0;
    PutText(canvas, x + indent, y + static_cast<int>(i) * cellH, text[i], i == 0 ? kTitle : kText);
  }
}

void DrawWindowOverlay(std::vector<std::uint32_t>& canvas, const WindowOverlay& what) {
  Clear(canvas);
  // Beside the game's sound question, which stands on the title's last rows.
  if (!what.question.empty()) DrawBox(canvas, {what.question}, 19);
  if (what.quit) {
    DrawBox(canvas, QuitLines(), 0, true);
  } else if (what.help) {
    DrawBox(canvas, what.helpLines, 0);
  } else if (what.paused) {
    DrawBox(canvas, PausedLines(), 0, true);
  } else if (what.demo) {
    DrawBox(canvas, {demo::kBanner}, kBannerRow, true);
  }
  if (!what.note.empty()) DrawBox(canvas, {what.note}, what.demo ? kBannerRow + 4 : 2);
}

}  // namespace overlay
