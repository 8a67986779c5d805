// The repair station in the room behind the top-floor door: a one-letter menu on the
// message line mends the elevator, a lift or the carried robot parts for charge.
#include "platform/KeyCodes.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/PlayInternal.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"

// Offers repairs only above one full battery of charge, then waits in key prompts until a choice
// is made. Each repair sets a status to kOk and takes its cost from BatteryCharge, whether or not
// the thing was broken. The shared key fields are cleared on the way out.
void RunRepairMenu() {
  G.MoveResult = kStay;
  play::MessageAt(25, 4, kYellow);
  PlayWarning(G.SoundSetting);

  if (G.BatteryCharge <= G.BatteryFull) {
    PrintText(" You need more batteries! ");
  } else {
    PrintText(" Press letter for selection: _ ");
    play::PollKeysUntil([] {
      return G.KeyCode == keys::kEsc || G.KeyChar == 'E' || G.KeyChar == 'H' || G.KeyChar == 'R';
    });
    // The elevator message and the lift prompt both print from this position.
    MoveCursor(25, 4, 0);
    G.KeyText = std::string(1, static_cast<char>(G.KeyChar));

    if (G.KeyCode == keys::kEsc) {
      // Esc: nothing repaired.
    } else if (G.KeyText == "E") {
      G.BatteryCharge -= charge::CarRepair(G.BatteryFull);
      G.MachineStatus(cells::kElevator) = kOk;
      PlayBeeps(G.SoundSetting, 5);
      WaitSeconds(ToDecimal(2));
      PrintText(" The Elevator is repaired!        ");
    } else if (G.KeyText == "H") {
      PrintText(" Press letter for Lift to fix: _ ");
      play::PollKeysUntil([] { return G.KeyChar >= 'A' && G.KeyChar <= 'I'; });
      G.KeyText = std::string(1, static_cast<char>(G.KeyChar));
      G.MachineStatus(cells::LiftNumber(G.KeyChar)) = kOk;
      G.BatteryCharge -= charge::LiftRepair(G.BatteryFull);
      PlayBeeps(G.SoundSetting, 3);
      WaitSeconds(ToDecimal(2));
      MoveCursor(25, 4, 0);
      PrintText(" The '");
      PrintText(G.KeyText);
      PrintText("' Lift is repaired!        ");
    } else if (G.KeyText == "R") {
      // Each carried box is paid for separately: three boxes cost three part repairs, and an empty
      // stack costs nothing.
      for (int slot = 1; slot <= 4; ++slot) {
        const std::string& box = G.CarriedBox(slot);
        if (box.empty()) continue;
        G.PartStatus(box[0] - '0') = kOk;
        PlayBeeps(G.SoundSetting, 2);
        WaitSeconds(ToDecimal(1));
        MoveCursor(25, 4, 0);
        G.BatteryCharge -= charge::PartRepair(G.BatteryFull);
        PrintText(" Your robot parts are repaired!    ");
      }
    }
  }
  G.MessageTimer = 1;
  // The play loop ends the round on an Esc still in KeyCode and ticks the message line on any
  // nonzero code, so the menu's key must not remain.
  G.KeyCode = 0;
  G.KeyText = "";
}
