// The battery gauge at the right edge of the play-field, and the message line (text row 25)
// with its key-press countdown and the carry-limit message.

#include <algorithm>
#include <string>

#include "platform/Services.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace {

// The gauge: 7 pixels wide, line 0 at the bottom (y 340).
constexpr int kGaugeLeft = 625;
constexpr int kGaugeRight = 631;
constexpr int kGaugeBottom = 340;
// Inside the map's housing, so that no fill reaches it.
static_assert(cells::TextColumnAt(kGaugeLeft) >= cells::kGaugeHousing.firstCol &&
              cells::TextColumnAt(kGaugeRight) <= cells::kGaugeHousing.lastCol &&
              cells::TextRowAt(kGaugeBottom - kGaugeLines + 1) >= cells::kGaugeHousing.firstRow &&
              cells::TextRowAt(kGaugeBottom) <= cells::kGaugeHousing.lastRow);

// Division rounded toward minus infinity, so a charge below 0 lights nothing.
int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

int GaugeColour(int line) {
  if (line < 5) return kLightRed;
  if (line < 10) return kLightMagenta;
  if (line < 20) return kYellow;
  return kLightBlue;
}

void DrawBatteryGauge() {
  G.ChargeShown = static_cast<float>(G.BatteryCharge);
  // A battery worth nothing would make every charge infinite; count no whole batteries.
  G.FullBatteries = G.BatteryFull > 0 ? FloorDiv(G.BatteryCharge, G.BatteryFull) : 0;
  const int lit = FloorDiv(G.BatteryCharge, kGaugeChargePerLine);
  for (int i = 0; i < kGaugeLines; ++i) {
    const int y = kGaugeBottom - i;
    DrawLine(kGaugeLeft, y, kGaugeRight, y, lit < i ? kBlack : GaugeColour(i));
  }
}

void TickMessageLine() {
  if (G.MessageTimer > 0) --G.MessageTimer;
  if (G.MessageTimer != 0) return;
  // Put the bottom row of the play-field back and refill the strip around its text.
  MoveCursor(25, 1, 0);
  SetColour(kWhite, kBlack);
  PrintText(G.MapStart(25).substr(0, 78));
  FloodFill(10, 342, kLightGreen, kWhite);
}

bool CanCarryMore() {
  constexpr int kCarryLimit = 4;  // the carried-box table has as many places
  return std::max(G.FullBatteries, 0) + G.BoxesCarried < kCarryLimit;
}

void ShowCarryLimit() {
  MoveCursor(25, 4, 0);
  SetColour(kYellow, kBlack);
  PlayWarning(G.SoundSetting);
  G.MessageTimer = 2;
  PrintText(" You can't carry any more things! ");
}
