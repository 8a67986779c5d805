// The title: the 40-column screen with the robot, the tune, the walking Rover and the
// words of the title, then the sound question.
#include <string>

#include "assets/Assets.h"
#include "platform/KeyCodes.h"
#include "shell/Shell.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"

// The release's version, from the build (the project's VERSION file).
#ifndef BOTLAB_VERSION
#error "BOTLAB_VERSION must be defined by the build"
#endif

namespace {

constexpr int kWalkFirstX = 10;
constexpr int kWalkLastX = 300;
constexpr int kWalkStep = 2;
constexpr int kWalkY = 180;

// Our own credits: four lines of at most 25 characters (the wipe after the walk covers
// columns 2-26).
constexpr const char* kCredits[4] = {
    "BotLab 2026, in C++20",
    "by the BotLab project",
    "Keys: arrows, 0-9, A-I",
    "Esc gives up the round",
};

void PrintAt(int row, int col, int colour, const std::string& text) {
  MoveCursor(row, col);
  SetColour(colour);
  PrintText(text);
}

// The words that appear as the walker passes given points.
void ShowTitleWords(int PixelX) {
  switch (PixelX) {
    case 20:
      PrintAt(8, 20, kLightGreen, " WELCOME ");
      break;
    case 40:
      PrintAt(10, 20, kLightGreen, "   TO    ");
      break;
    case 60:
      PrintAt(12, 20, kLightGreen, " BOT-LAB ");
      break;
    case 90:
      PrintAt(15, 18, kLightGreen, "Build a Robot!");
      break;
    case 200:
      MoveCursor(20, 2);
      SetColour(kLightGrey);
      PrintLine("BotLab    Version " BOTLAB_VERSION);
      for (int line = 0; line < 4; ++line) PrintAt(21 + line, 2, kLightGrey, kCredits[line]);
      break;
    default:
      break;
  }
}

}  // namespace

void RunTitle() {
  SetColour(kLightGreen, kBlack);
  ClearScreen();
  SetTextColumns(40);
  MoveCursor(-1, -1, 0);
  DrawBox(0, 0, 319, 199, kWhite);
  PutBlock(10, 20, G.RobotPicture, PutMode::Copy);
  WaitSeconds(ToDecimal(0.1));
  SetColour(kLightGreen, kBlack);
  // The title tune, in the background; sound is always on at this point.
  PlayJingle(G.SoundSetting, 1, G.TuneLength, G.TuneMelody, G.TuneChords);

  for (int PixelX = kWalkFirstX; PixelX <= kWalkLastX; PixelX += kWalkStep) {
    PutBlock(PixelX, kWalkY, G.RoverSprite, PutMode::Xor);
    PaceTick(ToDecimal(0.01));
    ShowTitleWords(PixelX);
    // The start-up jingle again; its "MB" queues it behind the tune.
    if (PixelX == 210) Music(G.MusicText);
    PutBlock(PixelX, kWalkY, G.RoverSprite, PutMode::Xor);
  }

  // Wipe the version and credit lines; the title words stay.
  SetColour(kWhite, kBlack);
  const std::string Blank(25, ' ');
  for (int row = 20; row <= 24; ++row) {
    MoveCursor(row, 2);
    PrintText(Blank);
  }
  MoveCursor(23, 2);
  PrintText("Do you want sound");
  AskYesNo(G.KeyText, G.KeyChar, G.KeyCode);
  G.SoundSetting = G.KeyText == "N" ? 0.0f : 2.0f;

  if (G.KeyCode == keys::kEsc) {
    // Esc: no round is played; the end of a round follows on a fresh play display.
    SetDisplay(Display::Play, 0, 0);
    return;
  }
  SetUpDisplay();
  SetUpRound();
}
