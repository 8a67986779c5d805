/*
 * Fits the game's picture into a window as a centred 4:3 box and works out which rows of it need
 * drawing again. Place finds the box, Choose picks how far the picture is enlarged into a texture
 * for that box, and ChangedBands turns runs of changed picture rows into matching bands of texture
 * and box rows. Nothing is kept between calls.
 */
#include "hosts/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace letterbox {

namespace {

constexpr double kShownAspect = 4.0 / 3.0;

}  // namespace

Box Place(int outW, int outH) {
  Box box{0, 0, std::max(outW, 1), std::max(outH, 1)};
  if (box.w > box.h * kShownAspect) {
    box.w = std::max(1, static_cast<int>(std::lround(box.h * kShownAspect)));
  } else {
    box.h = std::max(1, static_cast<int>(std::lround(box.w / kShownAspect)));
  }
  box.x = (outW - box.w) / 2;
  box.y = (outH - box.h) / 2;
  return box;
}

Scale Choose(int w, int h, const Box& box) {
  if (box.w % w == 0 && box.h % h == 0) return {1, 1, false};
  // Rounds up, so the texture is at least as large as the box unless kMaxTextureSide caps it: 640
  // across a box of 1440 gives 3.
  return {std::clamp((box.w + w - 1) / w, 1, std::max(1, kMaxTextureSide / w)),
          std::clamp((box.h + h - 1) / h, 1, std::max(1, kMaxTextureSide / h)), true};
}

bool ChangedBand(int first, int last, int h, int scaleY, int boxH, Band& band) {
  if (first > last || first < 0 || last >= h) return false;
  const int textureH = h * scaleY;
  // Every `period` texture rows meet a whole row of the box, `boxPeriod` rows of it.
  const int common = std::gcd(textureH, boxH);
  const int period = textureH / common;
  const int boxPeriod = boxH / common;
  // Widens the band outward to whole periods. With h 350, scaleY 3 and boxH 900 the periods are 7
  // and 6, so row 10 gives texture rows 28-34 and box rows 24-29.
  const int top = first * scaleY / period * period;
  const int bottom = std::min(textureH, ((last + 1) * scaleY + period - 1) / period * period);
  if (bottom - top >= textureH) return false;
  band = {top, bottom - top, top / period * boxPeriod, (bottom - top) / period * boxPeriod};
  return true;
}

bool ChangedBands(const std::vector<std::pair<int, int>>& runs, int h, int scaleY, int boxH,
                  std::vector<Band>& bands) {
  bands.clear();
  for (const auto& [first, last] : runs) {
    Band band;
    if (!ChangedBand(first, last, h, scaleY, boxH, band)) return false;
    // Every band is cut at the same rows, so two that meet make one band cut there too.
    if (!bands.empty() && band.textureTop <= bands.back().textureTop + bands.back().textureRows) {
      // Only the last band is compared and its top never moves, so the runs must come in ascending
      // order.
      Band& before = bands.back();
      if (band.textureTop + band.textureRows > before.textureTop + before.textureRows) {
        before.textureRows = band.textureTop + band.textureRows - before.textureTop;
        before.boxRows = band.boxTop + band.boxRows - before.boxTop;
      }
    } else {
      bands.push_back(band);
    }
  }
  return !bands.empty();
}

}  // namespace letterbox
