// The end of a round: why it ended, the win flash and music, the score, and the offer to
// build another robot.
#include <string>

#include "platform/KeyCodes.h"
#include "shell/RoundOutcome.h"
#include "shell/Shell.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"

namespace {

constexpr int kWinFlashes = 10;

}  // namespace

// Runs after each played round, and also straight after the title when Esc was pressed there, so
// the tests read whatever the state then holds.
bool EndRound() {
  if (OutOfCharge(G)) {
    if (Stranded(G)) {
      MoveCursor(24, 5, 0);
      SetColour(kLightRed, kBlack);
      PrintText(" You're stranded!! ");
    }
    MoveCursor(25, 4, 0);
    SetColour(kYellow, kBlack);
    PrintText(" Your batteries have run out! ");
  }

  // Rows 24 and 25 are used again: these texts start at or before the battery messages and are
  // longer, so after a round that is both locked in and out of charge none of the earlier words
  // show.
  if (LockedIn(G)) {
    SetColour(kLightRed, kBlack);
    MoveCursor(24, 4);
    PrintText(" You've got yourself  ");
    MoveCursor(25, 4);
    PrintText("     locked in the Stock Room! ");
  }

  if (RoundWon(G)) {
    // The screen blinks between the two palettes and ends in the play palette.
    for (int flash = 0; flash < kWinFlashes; ++flash) {
      int pitch = 500;
      SetPalette(G.FlashPalette);
      PlayClang(G.SoundSetting, pitch);
      PaceTick(ToDecimal(0.2));
      pitch = 600;
      SetPalette(G.GamePalette);
      PlayClang(G.SoundSetting, pitch);
      PaceTick(ToDecimal(0.2));
    }
    MoveCursor(25, 46);
    SetColour(kLightMagenta, kBlack);
    PrintText(" CONGRATULATIONS!");
    PlayJingle(G.SoundSetting, 4, G.TuneLength, G.TuneMelody, G.TuneChords);
    PaceTick(ToDecimal(1.0));
    MoveCursor(25, 4);
    PrintText("  You Win!   Your Robot works! ");
    PlayJingle(G.SoundSetting, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
    PaceTick(ToDecimal(3.0));
  }

  // The score hangs on the robot's state alone, not on RoundWon, so the count of fitted parts
  // plays no role here.
  if (G.RobotState > kRobotIncomplete) {
    MoveCursor(23, 46);
    SetColour(kLightMagenta, kBlack);
    PrintText("[ Score: ");
    PrintNumber(G.Score);
    PrintText("]");
  }

  // The question starts where the congratulations stood, so it has to come after the win's music
  // and ticks.
  MoveCursor(25, 46);
  SetColour(kWhite, kBlack);
  PlayWarning(G.SoundSetting);
  PrintText(" Build another");
  AskYesNo(G.KeyText, G.KeyChar, G.KeyCode);
  // Enter counts as yes beside Y; any other answer is a no, on which RunProgram leaves its loop
  // and ends the program.
  return G.KeyText == "Y" || G.KeyCode == keys::kEnter;
}
