// Where the window shows the card's picture and how it scales it: the largest 4:3 box in the
// window, a texture blown up by whole numbers, and the bands of that box a few changed rows
// and columns fall in. Plain arithmetic, so it is tested without a window.
#pragma once

#include <utility>
#include <vector>

namespace letterbox {

// The longest side a texture is made with.
constexpr int kMaxTextureSide = 8192;

struct Box {
  int x = 0, y = 0, w = 1, h = 1;
};

// The largest 4:3 box in a window of `outW` x `outH` pixels, centred (every display is shown
// 4:3, as on the screens of the time, whatever its pixel count).
Box Place(int outW, int outH);

struct Scale {
  int x = 1, y = 1;     // the texture holds the picture blown up by x by y
  bool linear = false;  // sampled linearly (else nearest pixel)
};

// 1 x 1 with nearest-pixel sampling when the box is a whole multiple of the w x h picture;
// else the whole numbers just above the box's size, with linear sampling for the last bit
// (crisp edges, even rows), within kMaxTextureSide.
Scale Choose(int w, int h, const Box& box);

struct Band {
  int textureTop = 0, textureRows = 0;   // rows of the texture
  int boxTop = 0, boxRows = 0;           // the rows of the box they are drawn into
  int textureLeft = 0, textureCols = 0;  // columns of the texture (set by CutAcross)
  int boxLeft = 0, boxCols = 0;          // the columns of the box they are drawn into
};

// The band of the box that picture rows first..last (of h, blown up by scaleY) fall in, cut
// where texture rows meet whole rows of the box, so that the band is scaled exactly as the
// whole picture is. False when the band would be the whole picture.
bool ChangedBand(int first, int last, int h, int scaleY, int boxH, Band& band);

// The bands (top to bottom, none meeting another) that runs of changed rows [first, last]
// (top to bottom) fall in, each as ChangedBand cuts it; bands that meet or overlap are one.
// False when any of them would be the whole picture, or there are no runs.
bool ChangedBands(const std::vector<std::pair<int, int>>& runs, int h, int scaleY, int boxH,
                  std::vector<Band>& bands);

// Whether any part of a texture side, scaled alone, lands every pixel of the box exactly where
// scaling the whole side puts it. The renderer steps through the texture in 1/65536ths of a
// pixel from half a box pixel in; only when that start and step are whole is a part that
// starts where texture pixels meet whole box pixels stepped just as the whole is (otherwise
// it is off by a rounding, up to 2 of 255 levels in a few pixels).
bool PartsScaleExactly(int textureSide, int boxSide);

// Gives each of `bands` (as ChangedBands made them from `runs`) its columns: the columns
// [left, right] of the w-wide picture that changed in the runs it holds (`columns`, one for
// each run), cut where texture columns (the picture's blown up by scaleX) meet whole columns
// of the box, when `across` (parts of the picture scale exactly both ways); else, and where
// that would be the whole width, the whole width.
void CutAcross(const std::vector<std::pair<int, int>>& runs,
               const std::vector<std::pair<int, int>>& columns, int w, int scaleX, int scaleY,
               int boxW, bool across, std::vector<Band>& bands);

}  // namespace letterbox
