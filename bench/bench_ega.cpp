// How long the emulated card takes for the drawing the game does most: printing the
// play-field, the message line's flood fill, moving sprites with Xor, and turning the shown
// page into RGB for a frame or a screenshot.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Ega.h"

namespace {

Ega PlayCard() {
  Ega ega;
  ega.SetDisplay(Display::Play, 0, 0);
  ega.SetColour(15, 0);
  return ega;
}

// 25 rows of 80 characters of walls, ceilings and blanks, as the play-field is printed.
void BM_PrintPlayField(benchmark::State& state) {
  Ega ega = PlayCard();
  std::string row;
  for (int i = 0; i < 80; ++i) row += "\xB0\xC4 D"[i % 4];
  for (auto _ : state) {
    for (int r = 1; r <= 25; ++r) {
      ega.MoveCursor(r, 1, 0);
      ega.PrintText(row);
    }
  }
  state.SetItemsProcessed(state.iterations() * 25 * 80);
}
BENCHMARK(BM_PrintPlayField);

// A fill of the whole screen (the worst case) and of a strip like the message line's.
void BM_FloodFillScreen(benchmark::State& state) {
  Ega ega = PlayCard();
  int colour = 1;
  for (auto _ : state) {
    ega.FloodFill(320, 175, colour, 15);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillScreen);

void BM_FloodFillStrip(benchmark::State& state) {
  Ega ega = PlayCard();
  ega.DrawBox(0, 336, 639, 349, 15);
  int colour = 1;
  for (auto _ : state) {
    ega.FloodFill(10, 342, colour, 15);
    colour = colour % 14 + 1;
  }
}
BENCHMARK(BM_FloodFillStrip);

// The player's sprite drawn and erased, as every step of a walk does.
void BM_XorSpriteTwice(benchmark::State& state) {
  Ega ega = PlayCard();
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 17; ++x) ega.SetPixel(x, y, (x * 3 + y) % 16);
  }
  ImageBlock sprite;
  ega.CaptureBlock(0, 0, 16, 20, sprite);
  for (auto _ : state) {
    ega.PutBlock(200, 100, sprite, PutMode::Xor);
    ega.PutBlock(200, 100, sprite, PutMode::Xor);
  }
}
BENCHMARK(BM_XorSpriteTwice);

void BM_RenderPlay(benchmark::State& state) {
  Ega ega = PlayCard();
  for (auto _ : state) benchmark::DoNotOptimize(ega.RenderRgb());
}
BENCHMARK(BM_RenderPlay);

void BM_RenderText(benchmark::State& state) {
  Ega ega;
  ega.SetDisplay(Display::Text, 0, 0);
  for (int r = 1; r <= 25; ++r) ega.PrintText(std::string(80, 'x'));
  ega.MoveCursor(23, 25, 1);
  for (auto _ : state) benchmark::DoNotOptimize(ega.RenderRgb(true));
}
BENCHMARK(BM_RenderText);

}  // namespace

BENCHMARK_MAIN();
