// The game's entry: the command line, a window, the emulated card, the tone generator and its
// sound, then the program itself.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/AtomicFile.h"
#include "hosts/Machine.h"
#include "hosts/sdl/SdlAudio.h"
#include "hosts/sdl/SdlHost.h"
#include "hosts/window/CommandLine.h"
#include "hosts/window/HelpPage.h"
#include "shell/Shell.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "world/World.h"

namespace {

// Holds the process's standard error on /dev/null while it lives: the audio and display
// libraries under SDL print their own diagnostics while they probe for devices, and the
// player needs one line of ours instead. SDL_GetError still tells what failed.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// SDL falls back to a window nobody sees when there is no display to open one on.
bool NoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return false;  // asked for on purpose
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// The colour value the play display shows for palette index `index`: the game's palette once
// the data file is read, else the card's default.
int ShownColour(int index) {
  const int loaded = G.MapStart(1).empty() ? -1 : G.GamePalette[static_cast<std::size_t>(index)];
  if (loaded >= 0) return loaded;
  return index < 8 ? (index == 6 ? 20 : index) : index + 48;
}

// The help page, told from the game's own tables: the floor each part is fitted from and the
// gauge's colours.
std::vector<std::string> HelpPage() {
  std::vector<int> floorOfPart(9, -1);
  for (int part = 1; part <= 8; ++part) {
    const int row = cells::FittingRow(std::to_string(part));
    if (row > 0) floorOfPart[static_cast<std::size_t>(part)] = cells::FloorOfRow(row);
  }
  std::vector<std::string> colours;
  for (int line = 0; line < kGaugeLines; ++line) {
    colours.push_back(EgaColourName(ShownColour(GaugeColour(line))));
  }
  return HelpLines(FittingFloorLines(floorOfPart), GaugeLegend(colours, kGaugeChargePerLine));
}

// The game's answer to its sound question: -1 while it waits (no round has been set up yet),
// then 1 for sound, 0 for none.
int SoundAnswer() {
  if (G.Map(cells::kTopRow).empty()) return -1;
  return G.SoundSetting > 0 ? 1 : 0;
}

// The help and the version reach standard output whole, or the exit says they did not.
int PrintAndExit(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (const std::string problem = StandardOutputProblem(); !problem.empty()) {
    std::fprintf(stderr, "botlab: %s\n", problem.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case ParsedCommandLine::Action::Help:
      return PrintAndExit(UsageText());
    case ParsedCommandLine::Action::Version:
      return PrintAndExit(VersionText());
    case ParsedCommandLine::Action::Refuse:
      std::fprintf(stderr, "botlab: %s\n%s", line.error.c_str(), HintText().c_str());
      return 2;
    case ParsedCommandLine::Action::Run:
      break;
  }

  bool videoUp = false;
  {
    QuietStderr quiet;
    videoUp = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!videoUp || NoDisplay()) {
    if (videoUp) SDL_Quit();
    std::fprintf(stderr, "botlab: no display: set DISPLAY or run botlab-sim\n");
    return 1;
  }
  // Without a sound device the game plays silently.
  bool audio = false;
  {
    QuietStderr quiet;
    audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }

  int code = 0;
  {
    SdlHost host(line.options);
    Machine machine(host);
    // The demo: the autopilot answers the sound question, plays round after round and
    // builds another robot each time, until the player presses a key.
    autopilot::Options demoOptions;
    demoOptions.rounds = 0;
    // Yes to sound: the window's mute (remembered, or --mute) still holds, and F2 can lift it.
    demoOptions.sound = true;
    autopilot::Autopilot pilot(demoOptions);
    if (line.options.demo) host.SetKeySource([&pilot] { return pilot.Next(); });
    host.SetSoundAnswer(SoundAnswer);
    host.SetHelpPage(HelpPage);
    std::string error;
    if (!host.Open(machine.ega(), error)) {
      std::fprintf(stderr, "botlab: cannot open the window: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    SdlAudio sound;
    // The tone queue keeps its whole history only for the simulator's log; the window's
    // audio path (or no audio at all) needs no more than what is still to sound.
    machine.tones().SetKeepHistory(false);
    bool opened = false;
    if (audio) {
      QuietStderr quiet;
      opened = sound.Open(machine.tones(), [&host] { return host.Clock(); });
    }
    if (opened) {
      host.AttachSound(&sound);
    } else {
      host.NoSoundDevice();
      std::fprintf(stderr, "botlab: no sound device, playing silently\n");
    }
    code = machine.Run(RunProgram).code;  // closing the window ends the run with 0
    host.AttachSound(nullptr);
    sound.Close();
    host.Close();
  }
  SDL_Quit();
  return code;
}
