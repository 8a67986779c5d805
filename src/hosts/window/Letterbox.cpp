/*
 * Works out in whole numbers where the picture goes and which parts of it need drawing again.
 * Place gives the box and Choose the texture's scale for it; ChangedBands then turns changed rows
 * into bands through ChangedBand, and CutAcross narrows those same bands to the changed columns.
 * Band positions count from the box's own corner, not the window's. Picture sizes and scales must
 * be positive, since the code divides by them.
 */
#include "hosts/window/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace letterbox {

namespace {

constexpr double kShownAspect = 4.0 / 3.0;

}  // namespace

// A 1920 x 1080 window is too wide, so the box becomes 1440 x 1080 at x 240; sides of at least 1
// keep later divisions valid.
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
  // Rounds up: a 640 x 350 picture in a 1440 x 1080 box gets 3 by 4. The inner max keeps the upper
  // bound from falling below 1, which std::clamp does not allow.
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
  // Dividing before multiplying rounds outward to whole periods. With h 350, scaleY 4 and boxH
  // 1080 the periods are 35 and 27, so row 100 (texture rows 400-403) gives texture rows 385-419
  // and box rows 297-323.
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
    // Earlier bands may already be in the list here, so it is only to be used after true.
    if (!ChangedBand(first, last, h, scaleY, boxH, band)) return false;
    // Every band is cut at the same rows, so two that meet make one band cut there too.
    if (!bands.empty() && band.textureTop <= bands.back().textureTop + bands.back().textureRows) {
      Band& before = bands.back();
      // A run inside the band before it must not shorten it. Only the last band is compared, which
      // is why the runs must come sorted.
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

bool PartsScaleExactly(int textureSide, int boxSide) {
  // 32768 is half of 65536: this tests the half-pixel start, and the step is twice that, so it is
  // whole too. 1280 onto 1024 passes (40960); 1920 onto 1440 does not.
  return boxSide > 0 && (static_cast<long long>(textureSide) * 32768) % boxSide == 0;
}

void CutAcross(const std::vector<std::pair<int, int>>& runs,
               const std::vector<std::pair<int, int>>& columns, int w, int scaleX, int scaleY,
               int boxW, bool across, std::vector<Band>& bands) {
  const int textureW = w * scaleX;
  // Every `period` texture columns meet a whole column of the box, `boxPeriod` columns of it.
  const int common = std::gcd(textureW, boxW);
  const int period = textureW / common;
  const int boxPeriod = boxW / common;
  for (Band& band : bands) {
    // The whole width is set first, so each `continue` below leaves a valid band.
    band.textureLeft = 0, band.textureCols = textureW, band.boxLeft = 0, band.boxCols = boxW;
    if (!across || runs.size() != columns.size()) continue;
    int left = w, right = -1;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const int top = runs[i].first * scaleY, bottom = (runs[i].second + 1) * scaleY;
      if (bottom <= band.textureTop || top >= band.textureTop + band.textureRows) continue;
      left = std::min(left, columns[i].first);
      right = std::max(right, columns[i].second);
    }
    left = std::max(left, 0);
    right = std::min(right, w - 1);
    if (left > right) continue;
    // With w 640, scaleX 2 and boxW 1024 the periods are 5 and 4, so column 100 gives texture
    // columns 200-204 and box columns 160-163.
    const int from = left * scaleX / period * period;
    const int to = std::min(textureW, ((right + 1) * scaleX + period - 1) / period * period);
    band.textureLeft = from;
    band.textureCols = to - from;
    band.boxLeft = from / period * boxPeriod;
    band.boxCols = (to - from) / period * boxPeriod;
  }
}

}  // namespace letterbox
