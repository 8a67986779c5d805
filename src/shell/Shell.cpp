// The program shell: start-up in its fixed order, the flow of rounds, and the one end path.
#include "shell/Shell.h"

#include <cstdio>
#include <string>

#include "assets/Assets.h"
#include "platform/KeyCodes.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "ui/Colours.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"

namespace {

// Breaks a message into lines of at most `width` characters at blanks.
std::string NextLine(std::string& rest, std::size_t width) {
  if (rest.size() <= width) {
    std::string line = rest;
    rest.clear();
    return line;
  }
  std::size_t cut = rest.rfind(' ', width);
  if (cut == std::string::npos || cut == 0) cut = width;
  std::string line = rest.substr(0, cut);
  rest.erase(0, cut);
  while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  return line;
}

// A data file the game cannot run with: the text display names the file and the fault,
// and the program stops with a failure code instead of searching an empty map for ever.
void ShowDataFileError(const std::string& what) {
  std::fprintf(stderr, "botlab: %s\n", what.c_str());
  RemoveErrorPolicy();
  try {
    SetDisplay(Display::Text, 0, 0);
    SetTextColumns(80);
    SetColour(kLightGrey, kBlack);
    ClearScreen();
    MoveCursor(2, 3, 0);
    SetColour(kYellow, kBlack);
    PrintText("BotLab cannot start: a data file is missing or damaged.");
    SetColour(kWhite, kBlack);
    std::string rest = what;
    int row = 4;
    while (!rest.empty() && row <= 20) {
      MoveCursor(row++, 3, 0);
      PrintText(NextLine(rest, 76));
    }
    SetColour(kLightGrey, kBlack);
    MoveCursor(row + 1, 3, 0);
    PrintText("Press any key to leave.");
    // Give the player time to read it, but do not wait for ever.
    const Decimal until = ClockNow() + ToDecimal(60.0);
    const Decimal start = ClockNow();
    while (PollKey().empty()) {
      const Decimal now = ClockNow();
      if (now >= until || now < start) break;
      WaitForTickOrKey();
    }
  } catch (const RunStopped&) {
    // Closing the window or running out of time while the message shows ends it too.
  }
}

}  // namespace

bool StartUp(std::string& dataFileProblem) {
  dataFileProblem.clear();
  InstallErrorPolicy(&G.ErrNum);
  G.ErrorText = "< Display mode not supported! >";
  // Draw out of view: page 0 is drawn, page 1 is shown.
  SetDisplay(Display::Play, 0, 1);
  SetColour(kWhite, kBlack);
  ClearScreen();
  if (G.ErrNum != 0) {
    EndProgram();
    return false;
  }
  MoveCursor(1, 1, 0);
  DrawBox(0, 0, 639, 349, kWhite);
  G.TickDelay = ToDecimal(0.5);
  G.SoundSetting = 2;
  G.TextWidth = 80;
  G.TuneTempo = 200;
  // The tables exist from program start; they start out empty.
  G.Map.Fill("");
  G.MapStart.Fill("");
  G.FlashPalette.fill(0);
  G.GamePalette.fill(0);
  G.PictureBuffer.clear();
  G.CarSprite.clear();
  G.LiftPos.Fill(0);
  G.LiftDir.Fill(0);
  G.CarriedBox.Fill("");
  G.Stash.Fill("");
  G.PartStatus.Fill(kNoStatus);
  G.MachineStatus.Fill(kNoStatus);
  G.TuneMelody.Fill("");
  G.TuneChords.Fill("");
  G.BatteryFull = charge::kBattery;
  G.BatteryCharge = G.BatteryFull;
  G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
  // One of a hundred random sequences, chosen by the time of day.
  const std::int64_t forced = HostSeedOverride();
  const long seconds = RoundHalfEven(static_cast<double>(ReadClock()));
  SeedRandom(static_cast<std::uint32_t>(forced >= 0 ? forced : seconds % 100));
  PaceTick(0);
  G.MusicText = "MBT200";
  PlayRandomTune(G.SoundSetting, 4, G.MusicText, G.TuneTempo);
  dataFileProblem = LoadDataFile();
  if (dataFileProblem.empty()) dataFileProblem = LoadPictureAndSprites();
  return dataFileProblem.empty();
}

void EndProgram() {
  SetDisplay(Display::Text, 0, 0);
  SetTextColumns(80);
  ClearScreen();
  if (G.ErrNum != 0) {
    RemoveErrorPolicy();
    // Whatever went wrong, the one message the game has for it.
    FlashMessage(G.TextWidth, G.ErrorText, 23, G.KeyChar, 2);
  }
  SetColour(kLightGrey, kBlack);
  RemoveErrorPolicy();
}

void ResetProgram() {
  ResetMachineRun();
  G = GameState{};
  ResetPaceClock();
  TunePrev() = 0;
}

int RunProgram() {
  ResetProgram();
  std::string dataFileProblem;
  if (!StartUp(dataFileProblem)) {
    if (dataFileProblem.empty()) return 0;  // no display: the end path has run
    ShowDataFileError(dataFileProblem);
    RemoveErrorPolicy();
    return 1;
  }
  RunTitle();
  bool play = G.KeyCode != keys::kEsc;
  if (!play) FinishRound();  // Esc at the title: the score of whatever the state holds
  for (;;) {
    if (play) {
      OpenRound();
      RunPlayLoop();
    }
    if (!EndRound()) break;
    SetUpRound();
    play = true;
  }
  EndProgram();
  return 0;
}
