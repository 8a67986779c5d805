// Shared fixture of the world tests: the play display on a fresh headless machine, a blank
// map, hand-made sprites, and helpers to compare screens and read the tone log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ega.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "state/GameState.h"
#include "support/Blocks.h"
#include "support/Headless.h"

namespace worldtest {

struct Rect {
  int x1, y1, x2, y2;  // inclusive
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

using testsupport::MakeBlock;

// A sprite with a busy pattern (every colour, some holes), different for every `salt`.
inline int PatternColour(int x, int y, int salt) {
  const int v = (x * 7 + y * 3 + salt * 5 + (x * y) % 5) % 17;
  return v == 16 ? 0 : v;
}
inline ImageBlock PatternSprite(int width, int height, int salt) {
  return MakeBlock(width, height, [salt](int x, int y) { return PatternColour(x, y, salt); });
}

class WorldTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDisplay(Display::Play, 0, 0);
    ResetState();
  }

  // A fresh game state with what every world test needs: sound on, a full battery's worth
  // of charge several times over, a driven pass and a blank map.
  virtual void ResetState() {
    G = GameState{};
    G.SoundSetting = 2;
    G.BatteryFull = 100;
    G.BatteryCharge = 500;
    G.MoveCause = kPlayerPass;
    for (int row = 1; row <= 25; ++row) G.Map(row) = std::string(80, ' ');
    G.MapStart = G.Map;
  }

  // Every pixel of drawing page 0, row by row.
  std::vector<std::uint8_t> Screen() {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(640 * 350);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(static_cast<std::uint8_t>(GetPixel(x, y)));
    return pixels;
  }

  // Fills the screen with a pattern, so that stray drawing anywhere shows up.
  static void PaintBackground() {
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) SetPixel(x, y, ((x / 3 + y / 2) % 3 == 0) ? 2 : 6);
  }

  static void FillRect(const Rect& r, int colour) {
    for (int y = r.y1; y <= r.y2; ++y) DrawLine(r.x1, y, r.x2, y, colour);
  }

  // The pixels where two screens differ that lie outside every allowed rectangle.
  static int StrayDifferences(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b,
                              const std::vector<Rect>& allowed) {
    int stray = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * 640 + x;
        if (a[at] == b[at]) continue;
        bool inside = false;
        for (const Rect& r : allowed) inside = inside || r.Contains(x, y);
        if (!inside) ++stray;
      }
    }
    return stray;
  }

  // The pixels of text cells (row, col .. col + n - 1) on this screen.
  static std::vector<int> CellPixels(int row, int col, int count) {
    std::vector<int> pixels;
    for (int y = 14 * (row - 1); y < 14 * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * (col - 1 + count); ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
  }

  // The same cells as a separate card draws them for `text` in colour fg on 0.
  static std::vector<int> ReferenceText(int row, int col, const std::string& text, int fg) {
    Ega card;
    card.SetDisplay(Display::Play, 0, 0);
    card.MoveCursor(row, col, 0);
    card.SetColour(fg, 0);
    card.PrintText(text);
    std::vector<int> pixels;
    for (int y = 14 * (row - 1); y < 14 * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * (col - 1 + static_cast<int>(text.size())); ++x)
        pixels.push_back(card.PagePixel(0, x, y));
    return pixels;
  }

  // Seeds the random source so that the next draw of Rnd() satisfies `wanted`.
  static void SeedNextDraw(const std::function<bool(double)>& wanted) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      SeedRandom(seed);
      if (wanted(Rnd())) {
        SeedRandom(seed);
        return;
      }
    }
    ADD_FAILURE() << "no seed gives the wanted draw";
  }

  // The sounded (not silent) tones scheduled from event number `from` on.
  std::vector<ToneEvent> SoundedSince(std::size_t from) {
    std::vector<ToneEvent> sounded;
    const auto& events = tones().Events();
    for (std::size_t k = from; k < events.size(); ++k)
      if (!events[k].silent) sounded.push_back(events[k]);
    return sounded;
  }
};

}  // namespace worldtest
