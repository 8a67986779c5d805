// botlab-sim: runs the game on the headless host, from a key script, for a number of virtual
// seconds, and writes what came of it: screenshots, the game state, the tones.
//
//   botlab-sim [--seed N] [--data DIR] [--keys FILE] [--until SECONDS]
//              [--shot SECONDS:FILE.png]... [--final-shot FILE.png]
//              [--state FILE.json] [--tones FILE] [--key-times FILE] [--wav FILE]
//              [--no-play-display]
//              [--autoplay] [--autoplay-rounds N] [--record-keys FILE]
//              [--round-clock SECONDS] [--record FILE]
//              [--referee RULES]
//   botlab-sim --replay FILE [--shot-dir DIR] [--final-shot FILE.png] [--state FILE.json]
//              [--tones FILE] [--key-times FILE] [--wav FILE] [--record FILE]
//
// --round-clock sets the virtual clock to SECONDS after midnight when the first round's
// set-up begins, holds the keys on the title until its music has played out and counts
// --until from the set-up (see HeadlessHost.h), as the stored replays that do not show the
// title do;
// --autoplay lets the autopilot answer every poll once the key script has run out;
// --autoplay-rounds N (implies --autoplay) answers " Build another" with yes N - 1 times and
// then with no, and prints one line per round; --record-keys writes every key typed as a key
// script that replays the run with --keys.
//
// --referee RULES has the rounds watched by the tests' referee (tests/support/Referee.h)
// against the rulebook RULES (tests/support/Rulebook.txt): it prints one line, how many
// rounds it watched or the first rule broken, and a run it objected to exits with 4.
//
// --until is at most thirty virtual days. Every output file is written whole or not at all.
// Exit code 0 when the run ended through the game's end path or ran out of time, 1 for a
// data-file error (then no output file is written), 2 for bad arguments or an output that
// could not be written (standard output included), or a recording that cannot be replayed;
// 3 when a replayed run parts from its recording at a checkpoint; 4 when the referee objects.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/AtomicFile.h"
#include "hosts/DataFolders.h"
#include "hosts/Machine.h"
#include "hosts/Png.h"
#include "hosts/Recording.h"
#include "hosts/SessionHosts.h"
#include "hosts/ToneLog.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/KeyScript.h"
#include "platform/Quoted.h"
#include "platform/ToneQueue.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "state/Checkpoint.h"
#include "state/GameState.h"
#include "support/Referee.h"

namespace {

constexpr const char* kUsage =
    "usage: botlab-sim [--seed N] [--data DIR] [--keys FILE] [--until SECONDS]\n"
    "                  [--shot SECONDS:FILE.png]... [--final-shot FILE.png]\n"
    "                  [--state FILE.json] [--tones FILE] [--key-times FILE] [--wav FILE]\n"
    "                  [--no-play-display]\n"
    "                  [--autoplay] [--autoplay-rounds N] [--record-keys FILE]\n"
    "                  [--write-on-error] [--round-clock SECONDS] [--record FILE]\n"
    "                  [--referee RULES]\n"
    "       botlab-sim --replay FILE [--shot-dir DIR] [--final-shot FILE.png]\n"
    "                  [--state FILE.json] [--tones FILE] [--key-times FILE] [--wav FILE]\n"
    "       botlab-sim --help | --version\n";

constexpr const char* kHelp =
    "Runs BotLab headless on a virtual clock, from a key script, and writes what came of it.\n"
    "\n"
    "  --seed N              the random sequence N (0-4294967295) instead of the clock's\n"
    "  --data DIR            read BOTLAB.DAT and BOTLAB.DWG from DIR (else the current\n"
    "                        folder, the program's folder, then the installed data folder)\n"
    "  --keys FILE           the key script to type (see below)\n"
    "  --until SECONDS       virtual seconds the run may last (3600)\n"
    "  --shot SECONDS:FILE.png  the screen at that virtual second (repeatable)\n"
    "  --final-shot FILE.png the last screen\n"
    "  --state FILE.json     the game state at the end\n"
    "  --tones FILE          the tones played, one a line\n"
    "  --key-times FILE      when each key reached the keyboard, one a line (seconds on\n"
    "                        the tone log's clock)\n"
    "  --wav FILE            the tones as a WAV file\n"
    "  --no-play-display     a machine without the 640 x 350 display\n"
    "  --autoplay            the autopilot plays on when the key script has run out\n"
    "  --autoplay-rounds N   the autopilot plays N rounds (implies --autoplay)\n"
    "  --record-keys FILE    write the keys typed as a key script\n"
    "  --write-on-error      write the files asked for also when a data file is missing\n"
    "                        or damaged (the game's error screen, its state)\n"
    "  --round-clock SECONDS set the clock to SECONDS after midnight (0-86399, later than\n"
    "                        the clock's start at 36000) when the first round's set-up\n"
    "                        begins, so the round plays at that time of day however long\n"
    "                        the title took; the keys wait on the title until its music\n"
    "                        has played out, and --until counts from the set-up; shots do\n"
    "                        not count the jump, the tones and the WAV do (the stored\n"
    "                        replays use 36120)\n"
    "  --record FILE         write the run as a session's recording\n"
    "  --replay FILE         play a session's recording (the window's, the page's or\n"
    "                        --record's) again, exactly, in place of a key script\n"
    "  --shot-dir DIR        with --replay: each screenshot the player took, under the\n"
    "                        name the window gave it\n"
    "  --referee RULES       have the rounds watched against the rulebook RULES (the\n"
    "                        tests' tests/support/Rulebook.txt); prints \"referee: ...\",\n"
    "                        the rounds watched or the first rule broken (exit status 4)\n"
    "  --help, --version     print this help or the version and exit\n"
    "\n"
    "Key script: tokens separated by blanks or line ends, # to the line's end is a comment.\n"
    "A token is one character (y, 7, E), a named key (Esc Enter Tab ShiftTab Left Right Up\n"
    "Down Space Backspace) or +S, a wait of S virtual seconds before the next key. Each key\n"
    "is typed when the game next looks at an empty keyboard. Example: +4 Enter +3 y Right\n"
    "\n"
    "A replay stops at its first checkpoint (every few seconds of play) whose digest of the\n"
    "game differs from the recording's, and names what differed.\n"
    "\n"
    "Exit status: 0 the run ended or ran out of time, 1 a data file is missing or damaged\n"
    "(no output file is written without --write-on-error), 2 bad arguments, an output\n"
    "that could not be written or a recording that cannot be replayed, 3 a replay that\n"
    "parted from its recording, 4 the referee objected.\n";

struct Finished {
  int code;
};

// Ends a run that only printed: 0, or 2 when the standard output could not take it.
Finished Printed() {
  const std::string problem = StandardOutputProblem();
  if (problem.empty()) return {0};
  std::cerr << "botlab-sim: " << problem << "\n";
  return {2};
}

struct BadArguments : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A recording that cannot be replayed: one line, without the usage.
struct Unplayable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Shot {
  double second = 0;
  std::string path;
  bool taken = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // the screen, kept until the run has ended well
};

struct Options {
  HeadlessConfig config;
  std::string keysPath;
  std::vector<Shot> shots;
  std::string finalShot, statePath, tonesPath, keyTimesPath, wavPath;
  bool autoplay = false;
  int autoplayRounds = 1;
  std::string recordPath;
  std::string sessionPath;  // --record
  std::string replayPath, shotDir;
  std::string rulebookPath;  // --referee
  bool dataGiven = false;
  bool writeOnError = false;  // the files of a run that ended in a data-file error too
};

// Without --data the data files are looked for where the window looks for them.
void FindDataFolder(Options& o) {
  if (o.dataGiven) return;
  const std::vector<std::string> folders =
      DataFolderSearch(ProgramFolder(), BOTLAB_INSTALLED_DATA_DIR);
  const std::string found = FolderWithData(folders);
  o.config.dataDir = found.empty() ? folders.back() : found;
  if (found.empty()) o.config.dataFolders = folders;
}

// The longest run: thirty virtual days, enough for the thousand rounds --autoplay-rounds
// allows (about half an hour each), while a mistyped number of seconds is refused at once
// rather than played for hours.
constexpr double kMaxRunSeconds = 30 * 86400.0;

double ParseSeconds(const std::string& text, const std::string& option) {
  double value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value) || value < 0 ||
      value > kMaxRunSeconds) {
    throw BadArguments(option + " wants a number of seconds from 0 to " +
                       std::to_string(static_cast<long>(kMaxRunSeconds)) + " (30 days), not " +
                       Quoted(text));
  }
  return value;
}

// A file or folder named on the command line: "" names nothing and is refused.
std::string PathValue(const std::string& option, const std::string& text) {
  if (text.empty()) throw BadArguments(option + " wants a file name, not \"\"");
  return text;
}

Options ParseArguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw BadArguments(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n" << kHelp;
      throw Printed();
    } else if (arg == "--version") {
      std::cout << "botlab-sim " << BOTLAB_VERSION << "\n";
      throw Printed();
    } else if (arg == "--seed") {
      const std::string text = value();
      // Any seed of the random source; the game itself draws 0-99 from the clock.
      std::uint32_t seed = 0;
      const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        throw BadArguments("--seed wants a whole number 0-4294967295, not " + Quoted(text));
      }
      o.config.seed = seed;
    } else if (arg == "--data") {
      o.config.dataDir = PathValue(arg, value());
      o.dataGiven = true;
    } else if (arg == "--keys") {
      o.keysPath = PathValue(arg, value());
    } else if (arg == "--round-clock") {
      const double at = ParseSeconds(value(), arg);
      if (!(at > o.config.startSeconds) || at >= 86400) {
        throw BadArguments("--round-clock wants a second after 36000 and before 86400");
      }
      o.config.roundClockSeconds = at;
    } else if (arg == "--until") {
      o.config.untilSeconds = ParseSeconds(value(), arg);
    } else if (arg == "--shot") {
      const std::string text = value();
      const std::size_t colon = text.find(':');
      if (colon == std::string::npos || colon + 1 >= text.size()) {
        throw BadArguments("--shot wants SECONDS:FILE.png, not " + Quoted(text));
      }
      Shot shot;
      shot.second = ParseSeconds(text.substr(0, colon), arg);
      shot.path = text.substr(colon + 1);
      o.shots.push_back(shot);
    } else if (arg == "--final-shot") {
      o.finalShot = PathValue(arg, value());
    } else if (arg == "--state") {
      o.statePath = PathValue(arg, value());
    } else if (arg == "--tones") {
      o.tonesPath = PathValue(arg, value());
    } else if (arg == "--key-times") {
      o.keyTimesPath = PathValue(arg, value());
    } else if (arg == "--wav") {
      o.wavPath = PathValue(arg, value());
    } else if (arg == "--no-play-display") {
      o.config.playDisplay = false;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--autoplay-rounds") {
      const std::string text = value();
      int rounds = 0;
      const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rounds);
      if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || rounds < 1 ||
          rounds > 1000) {
        throw BadArguments("--autoplay-rounds wants a whole number 1-1000, not " + Quoted(text));
      }
      o.autoplay = true;
      o.autoplayRounds = rounds;
    } else if (arg == "--record-keys") {
      o.recordPath = PathValue(arg, value());
    } else if (arg == "--record") {
      o.sessionPath = PathValue(arg, value());
    } else if (arg == "--replay") {
      o.replayPath = PathValue(arg, value());
    } else if (arg == "--shot-dir") {
      o.shotDir = PathValue(arg, value());
    } else if (arg == "--referee") {
      o.rulebookPath = PathValue(arg, value());
    } else if (arg == "--write-on-error") {
      o.writeOnError = true;
    } else {
      throw BadArguments("unknown argument " + Quoted(arg));
    }
  }
  if (!o.replayPath.empty()) {
    // A recording holds the keys, the seed, the clock and the display of its run.
    if (!o.keysPath.empty() || o.autoplay || o.config.seed >= 0 || !o.shots.empty() ||
        o.config.roundClockSeconds >= 0 || !o.recordPath.empty() || !o.config.playDisplay) {
      throw BadArguments(
          "--replay plays what its recording holds: no --keys, --autoplay, --seed, --shot, "
          "--round-clock, --record-keys or --no-play-display with it");
    }
  } else if (!o.shotDir.empty()) {
    throw BadArguments("--shot-dir writes a recording's screenshots: it needs --replay");
  }
  return o;
}

// Reads the recording at `path` within the reader's bound; a BadArguments naming the file
// and what is wrong with it otherwise.
Recording LoadRecording(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const std::string name = Quoted(path);
  if (!ReadFileHead(path, bytes, kMaxRecordingBytes + 1)) {
    throw Unplayable("cannot read the recording " + name);
  }
  Recording recording;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ReadRecording(text, recording, error)) {
    throw Unplayable("cannot replay " + name + ": " + error);
  }
  return recording;
}

// Writes `text` to `path` whole or not at all: an older file stays when the write fails.
bool WriteTextFile(const std::string& path, const std::string& text) {
  const std::string error = WriteFileWhole(path, text);
  if (error.empty()) return true;
  std::cerr << "botlab-sim: " << error << "\n";
  return false;
}

bool WriteShot(const Shot& shot) {
  std::string error;
  if (WritePng(shot.path, shot.width, shot.height, shot.rgb, &error)) return true;
  std::cerr << "botlab-sim: " << error << "\n";
  return false;
}

void TakeShot(const Ega& ega, Shot& shot) {
  shot.width = ega.Width();
  shot.height = ega.Height();
  shot.rgb = ega.RenderRgb();
  shot.taken = true;
}

// The game state as JSON with the run's own two members added at the end.
std::string StateJson(EndedBy ended, double seconds) {
  std::string json = GameStateJson(G);
  const std::size_t close = json.rfind('}');
  json.erase(close == std::string::npos ? 0 : close);
  while (!json.empty() && (json.back() == '\n' || json.back() == ' ')) json.pop_back();
  if (json.empty()) json = "{";
  const bool empty = json.back() == '{';
  char number[64];
  std::snprintf(number, sizeof number, "%.6f", seconds);
  json += empty ? "\n" : ",\n";
  json += "  \"EndedBy\": \"" + std::string(EndedByName(ended)) + "\",\n";
  json += "  \"VirtualSeconds\": " + std::string(number) + "\n}\n";
  return json;
}

// A key script cut into pieces of one key each, with the waits before it; waits at the end
// make a last piece.
std::vector<std::string> ScriptChunks(const std::string& script) {
  std::vector<std::string> chunks;
  std::string piece;
  for (const KeyScriptToken& t : KeyScriptTokens(script)) {
    piece += piece.empty() ? t.text : " " + t.text;
    if (t.text[0] != '+' || t.text.size() == 1) {
      chunks.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) chunks.push_back(piece);
  return chunks;
}

int Run(const Options& o) {
  std::string script;
  if (!o.keysPath.empty()) {
    // A folder opens as a stream and reads as empty; it is no key script.
    std::error_code error;
    if (std::filesystem::is_directory(o.keysPath, error)) {
      throw BadArguments("the key script " + Quoted(o.keysPath) + " is a folder");
    }
    std::ifstream in(o.keysPath, std::ios::binary);
    if (!in) throw BadArguments("cannot read the key script " + Quoted(o.keysPath));
    // Read in blocks up to a bound, so that an endless file (/dev/zero) is refused too.
    constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;
    std::vector<char> block(64 * 1024);
    while (in && script.size() <= kMaxScriptBytes) {
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      script.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw BadArguments("cannot read the key script " + Quoted(o.keysPath));
    if (script.size() > kMaxScriptBytes) {
      throw BadArguments("the key script " + Quoted(o.keysPath) + " is longer than " +
                         std::to_string(kMaxScriptBytes >> 20) + " MB");
    }
  }

  Recording recording;
  HeadlessConfig config = o.config;
  if (!o.replayPath.empty()) {
    recording = LoadRecording(o.replayPath);
    config.startSeconds = recording.header.clockStart;
    // The recording says when it ends; the clock only has to last as long.
    config.untilSeconds = kMaxRunSeconds;
  }
  HeadlessHost host(config);
  try {
    host.SetKeyScript(script);  // with the autopilot only to check it
  } catch (const std::invalid_argument& e) {
    throw BadArguments(Quoted(o.keysPath) + ": " + e.what());
  }
  // With the autopilot the script is typed through it, a key (with the waits before it) at a
  // time, so that it knows where the game stands when the script runs out.
  autopilot::Options pilotOptions;
  pilotOptions.rounds = o.autoplayRounds;
  // What a long run keeps grows with it: the keys only for --record-keys.
  pilotOptions.keepKeys = !o.recordPath.empty();
  autopilot::Autopilot pilot(pilotOptions);
  std::vector<std::string> lead;
  std::size_t nextLead = 0;
  if (o.autoplay) {
    host.SetKeyScript("");
    lead = ScriptChunks(script);
    host.SetKeySource([&]() -> std::string {
      if (nextLead < lead.size()) return pilot.Type(lead[nextLead++]);
      return pilot.Next();
    });
  }
  // The hosts a replay and a recording put between the game and the headless host.
  auto digest = [] { return CheckpointOf(G); };
  std::unique_ptr<ReplayHost> replay;
  Host* top = &host;
  if (!o.replayPath.empty()) {
    replay = std::make_unique<ReplayHost>(host, host.Keys(), recording, digest);
    top = replay.get();
  }
  std::unique_ptr<RecordingHost> recorder;
  if (!o.sessionPath.empty()) {
    RecordingHeader header;
    header.version = BOTLAB_VERSION;
    header.host = "sim";
    header.seed = replay ? recording.header.seed : config.seed;
    header.playDisplay = top->HasPlayDisplay();
    header.clockStart = config.startSeconds;
    recorder = std::make_unique<RecordingHost>(*top, host.Keys(), header, digest);
    top = recorder.get();
  }
  Machine machine(*top);
  Ega& ega = machine.ega();
  host.WatchMachine(&ega, &machine.tones());
  // The screenshots the player took, each under the name the window gave it.
  std::vector<Shot> playerShots;
  if (replay) {
    replay->SetShotHook([&](const std::string& name) {
      if (o.shotDir.empty()) return;
      Shot shot;
      shot.path = (std::filesystem::path(o.shotDir) / name).string();
      TakeShot(ega, shot);
      playerShots.push_back(std::move(shot));
    });
  }
  // The tones sounded, only for the files that are made of them.
  machine.tones().SetKeepHistory(!o.tonesPath.empty() || !o.wavPath.empty());
  host.KeepKeyTimes(!o.keyTimesPath.empty());

  std::vector<Shot> shots = o.shots;
  std::stable_sort(shots.begin(), shots.end(),
                   [](const Shot& a, const Shot& b) { return a.second < b.second; });
  auto takeShots = [&](double upTo) {
    for (Shot& s : shots) {
      if (!s.taken && s.second <= upTo) TakeShot(ega, s);
    }
  };
  // The screen a shot shows is the one standing when the clock passes its second.
  host.SetTimeHook([&](double, double after) { takeShots(after); });
  takeShots(0);

  // The referee, with its rulebook read within a bound.
  std::optional<referee::Rulebook> rulebook;
  std::optional<referee::Referee> watcher;
  if (!o.rulebookPath.empty()) {
    std::ifstream in(o.rulebookPath, std::ios::binary);
    if (!in.is_open()) throw BadArguments("cannot read the rulebook " + o.rulebookPath);
    std::string text(64 * 1024 + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.eof() || text.size() > 64 * 1024)
      throw BadArguments("cannot read the rulebook " + o.rulebookPath + " (at most 64 KB)");
    std::string problem;
    rulebook = referee::ReadRulebook(text, problem);
    if (!problem.empty()) throw BadArguments(o.rulebookPath + ": " + problem);
    watcher.emplace(*rulebook);
    watcher->ProgramStarts();
    play::SetPassHook(
        [&] { watcher->Watch(G, host.ClockOrigin() + host.Elapsed(), host.Elapsed()); });
  }
  struct Unhook {
    ~Unhook() { play::SetPassHook(nullptr); }
  } unhook;

  const Machine::Ending ending = machine.Run(RunProgram);
  play::SetPassHook(nullptr);
  const EndedBy ended = ending.by;
  int code = ended == EndedBy::Error ? 1 : 0;  // on an error the game has named the file
  host.SetTimeHook(nullptr);

  // A run that failed before it started (a data file missing or damaged) writes nothing
  // unless asked to: the game has named the file, and its error screen is seldom wanted.
  if (ended == EndedBy::Error && !o.writeOnError) return code;

  // Shots asked for after the end show the last screen, which stays as it was.
  takeShots(INFINITY);
  if (replay) replay->TakeDueShots();
  if (!o.finalShot.empty()) {
    Shot last;
    last.path = o.finalShot;
    TakeShot(ega, last);
    shots.push_back(std::move(last));
  }
  bool shotsOk = true;
  for (const Shot& s : shots) shotsOk = WriteShot(s) && shotsOk;
  for (const Shot& s : playerShots) shotsOk = WriteShot(s) && shotsOk;

  const double end = host.Now();
  std::vector<ToneEvent> sounded;
  for (const ToneEvent& e : machine.tones().Events()) {
    if (e.start < end) sounded.push_back(e);
  }
  bool filesOk = shotsOk;
  if (!o.statePath.empty()) {
    filesOk = WriteTextFile(o.statePath, StateJson(ended, host.Elapsed())) && filesOk;
  }
  if (!o.tonesPath.empty()) {
    std::ostringstream log;
    WriteToneLog(sounded, config.startSeconds, log);
    filesOk = WriteTextFile(o.tonesPath, log.str()) && filesOk;
  }
  if (!o.keyTimesPath.empty()) {
    std::string log;
    char line[32];
    for (const double t : host.KeyTimes()) {
      std::snprintf(line, sizeof line, "%.6f\n", t - config.startSeconds);
      log += line;
    }
    filesOk = WriteTextFile(o.keyTimesPath, log) && filesOk;
  }
  if (!o.wavPath.empty() && !WriteWav(sounded, config.startSeconds, end, o.wavPath)) {
    std::cerr << "botlab-sim: cannot write " << Quoted(o.wavPath) << "\n";
    filesOk = false;
  }
  if (!o.recordPath.empty()) {
    filesOk = WriteTextFile(o.recordPath, o.autoplay ? pilot.Keys() : script) && filesOk;
  }
  if (o.autoplay) {
    int round = 0;
    for (const autopilot::RoundReport& r : pilot.Rounds()) {
      std::printf("round %d: %s, %.1f s, score %d, batteries %d%s%s\n", ++round,
                  OutcomeName(r.outcome), r.seconds, r.score, r.batteries,
                  r.reason.empty() ? "" : ": ", r.reason.c_str());
    }
  }
  if (recorder) filesOk = WriteTextFile(o.sessionPath, recorder->Text()) && filesOk;
  if (watcher) {
    if (watcher->Objection().empty()) {
      std::printf("referee: %d rounds watched, no rule broken\n", watcher->RoundsWatched());
    } else {
      std::printf("referee: %s\n", watcher->Objection().c_str());
      if (code == 0) code = 4;
    }
  }
  if (!filesOk && code == 0) code = 2;
  if (replay) {
    for (const std::string& name : replay->OtherData()) {
      std::cerr << "botlab-sim: note: " << name << " is not the one the recording was made with\n";
    }
    if (!replay->Parted().empty()) {
      std::cerr << "botlab-sim: " << replay->Parted() << "\n";
      return 3;
    }
  }
  return code;
}

// What went to standard output (the round lines a sweep reads) must have arrived: a run
// whose lines were lost ends with 2, like any other output that could not be written. A run
// that failed already has said why in its one line.
int CheckStandardOutput(int code) {
  if (code != 0) return code;
  const std::string problem = StandardOutputProblem();
  if (problem.empty()) return code;
  std::cerr << "botlab-sim: " << problem << "\n";
  return 2;
}

int Main(int argc, char** argv) {
  try {
    Options options = ParseArguments(argc, argv);
    FindDataFolder(options);
    return Run(options);
  } catch (const Finished& f) {
    return f.code;
  } catch (const BadArguments& e) {
    std::cerr << "botlab-sim: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::runtime_error& e) {
    // A --round-clock second the lead-in had already passed.
    std::cerr << "botlab-sim: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) { return CheckStandardOutput(Main(argc, argv)); }
