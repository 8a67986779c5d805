// The game's entry: the command line, a window, the emulated card, the tone generator and its
// sound, then the program itself.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/AtomicFile.h"
#include "hosts/Machine.h"
#include "hosts/Recording.h"
#include "hosts/SessionHosts.h"
#include "hosts/sdl/SdlAudio.h"
#include "hosts/sdl/SdlHost.h"
#include "hosts/window/CommandLine.h"
#include "hosts/window/HelpPage.h"
#include "hosts/window/Sessions.h"
#include "platform/Quoted.h"
#include "shell/Shell.h"
#include "state/Checkpoint.h"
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
// gauge's colours; and where the session is recorded.
std::vector<std::string> HelpPage(const std::string& sessionFile) {
  std::vector<int> floorOfPart(9, -1);
  for (int part = 1; part <= 8; ++part) {
    const int row = cells::FittingRow(std::to_string(part));
    if (row > 0) floorOfPart[static_cast<std::size_t>(part)] = cells::FloorOfRow(row);
  }
  std::vector<std::string> colours;
  for (int line = 0; line < kGaugeLines; ++line) {
    colours.push_back(EgaColourName(ShownColour(GaugeColour(line))));
  }
  return HelpLines(FittingFloorLines(floorOfPart), GaugeLegend(colours, kGaugeChargePerLine),
                   sessionFile);
}

// The game's answer to its sound question: -1 while it waits (no round has been set up yet),
// then 1 for sound, 0 for none.
int SoundAnswer() {
  if (!RoundIsSetUp()) return -1;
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

// Where this session's recording goes: --record's file, else a new file in the sessions
// folder, room made for it (the oldest removed); "" when there is nowhere to keep it.
std::string SessionPath(const LaunchOptions& options) {
  if (!options.record.empty()) return options.record;
  const std::string folder = SessionsFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  std::error_code error;
  if (folder.empty() || (std::filesystem::create_directories(folder, error), error)) {
    std::fprintf(stderr, "botlab: this session is not recorded: no folder %s\n",
                 Quoted(folder).c_str());
    return {};
  }
  MakeRoomForSession(folder, kMaxRecordingBytes / 4);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string name = SessionFileName(local);
  for (int n = 2; n < 100 && std::filesystem::exists(std::filesystem::path(folder) / name, error);
       ++n) {
    name = name.substr(0, 22) + "-" + std::to_string(n) + ".rec";
  }
  return (std::filesystem::path(folder) / name).string();
}

// Writes the session's recording whole, each time it is asked to, until it outgrows what a
// replay reads; says once when it cannot.
class SessionSaver {
 public:
  explicit SessionSaver(std::string path) : path_(std::move(path)) {}
  void Save(const RecordingHost& recorder) {
    if (path_.empty() || stopped_) return;
    const std::string text = recorder.Text();
    if (text.size() > kMaxRecordingBytes) {
      std::fprintf(stderr, "botlab: the session's recording stops growing at %zu MB\n",
                   kMaxRecordingBytes >> 20);
      stopped_ = true;
      return;
    }
    const std::string error = WriteFileWhole(path_, text);
    if (!error.empty() && !warned_) {
      std::fprintf(stderr, "botlab: %s\n", error.c_str());
      warned_ = true;
    }
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool stopped_ = false, warned_ = false;
};

// Reads the recording --replay names; false after saying why it cannot be played.
bool LoadReplay(const std::string& path, Recording& recording) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileHead(path, bytes, kMaxRecordingBytes + 1)) {
    std::fprintf(stderr, "botlab: cannot read the recording %s\n", Quoted(path).c_str());
    return false;
  }
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ReadRecording(text, recording, error)) {
    std::fprintf(stderr, "botlab: cannot replay %s: %s\n", Quoted(path).c_str(), error.c_str());
    return false;
  }
  return true;
}

// Every this many checkpoints (half a minute of play) the recording is written again, so
// that a session that ends badly still leaves most of itself.
constexpr int kCheckpointsPerSave = 6;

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

  Recording replayed;
  if (!line.options.replay.empty() && !LoadReplay(line.options.replay, replayed)) {
    SDL_Quit();
    return 2;
  }

  int code = 0;
  {
    SdlHost host(line.options);
    // What the game reads goes through a replay (when one is shown) and the session's
    // recording, in that order, to the window.
    const auto digest = [] { return CheckpointOf(G); };
    Host* top = &host;
    std::unique_ptr<ReplayHost> replay;
    if (!line.options.replay.empty()) {
      host.SetClockTo(replayed.header.clockStart);
      replay = std::make_unique<ReplayHost>(host, host.Keys(), replayed, digest);
      replay->HandOverAtEnd(true);
      replay->SetHandedOverHook([&host] { host.ReplayEnded(); });
      host.SetReplay([&replay] { replay->TakeOver(); });
      top = replay.get();
    }
    // The session's recording, unless --no-record.
    std::unique_ptr<RecordingHost> recorder;
    SessionSaver saver(line.options.noRecord ? "" : SessionPath(line.options));
    int checkpoints = 0;
    if (!line.options.noRecord) {
      RecordingHeader header;
      header.version = BOTLAB_VERSION;
      header.host = "window";
      header.seed = top->SeedOverride();
      header.playDisplay = top->HasPlayDisplay();
      header.clockStart = host.Clock();
      header.sound = host.SoundOn();
      recorder = std::make_unique<RecordingHost>(*top, host.Keys(), header, digest);
      RecordingHost& r = *recorder;
      r.SetCheckpointHook([&] {
        if (++checkpoints % kCheckpointsPerSave == 0) saver.Save(r);
      });
      host.SetShotHook([&](const std::string& name) {
        r.NoteShot(name);
        saver.Save(r);
      });
      host.SetSoundHook([&r](bool on) { r.NoteSound(on); });
      top = recorder.get();
    }
    Machine machine(*top);
    // The demo: the autopilot answers the sound question, plays round after round and
    // builds another robot each time, until the player presses a key.
    autopilot::Options demoOptions;
    demoOptions.rounds = 0;
    // Yes to sound: the window's mute (remembered, or --mute) still holds, and F2 can lift it.
    demoOptions.sound = true;
    autopilot::Autopilot pilot(demoOptions);
    if (line.options.demo) host.SetKeySource([&pilot] { return pilot.Next(); });
    host.SetSoundAnswer(SoundAnswer);
    const std::string shownSession = ShownFolder(saver.Path(), std::getenv("HOME"));
    host.SetHelpPage([shownSession] { return HelpPage(shownSession); });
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
    if (recorder) saver.Save(*recorder);
    host.AttachSound(nullptr);
    sound.Close();
    host.Close();
  }
  SDL_Quit();
  return code;
}
