// The battery stock: twenty batteries in rows 22 and 23, taken from column 14 down to
// column 5 of the row in use. The player takes one by walking into the stock.
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "world/World.h"

void TakeBattery() {
  if (G.BatteryRow == cells::kStockLastRow && G.BatteryLeft == 0) {
    G.MessageTimer = 1;
    G.KeyCode = 0;
    play::MessageAt(25, 4, kLightRed);
    PlayWarning(G.SoundSetting);
    PrintText(" The batteries are all gone! ");
  } else if (CanCarryMore()) {
    int col = cells::kStockFirstCol - 1 + G.BatteryLeft;
    MoveCursor(G.BatteryRow, col, 0);
    PrintText(" ");
    WriteMap(G.BatteryRow, col, " ");
    G.FullBatteries += 1;
    G.BatteryCharge += G.BatteryFull;
    G.BatteryLeft -= 1;
    if (G.BatteryCharge > 4 * G.BatteryFull) G.BatteryCharge = 4 * G.BatteryFull;
    if (G.BatteryLeft < 1 && G.BatteryRow == cells::kStockFirstRow) {
      G.BatteryRow = cells::kStockLastRow;
      G.BatteryLeft = cells::kStockBatteriesPerRow;
    }
  } else {
    ShowCarryLimit();
  }
}
