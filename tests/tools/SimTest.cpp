// botlab-sim as the acceptance checks use it: runs replay byte for byte, a machine without
// the play display ends through the end path with the flashed message, bad arguments are
// refused with a usage line.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "assets/DataFormat.h"
#include "assets/MapRules.h"
#include "hosts/Png.h"
#include "platform/Quoted.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

// The built data file with all but `keep` of the cells where the opening may drop a box
// walled off.
void WriteMapWithFreeCells(const std::string& path, std::size_t keep) {
  const std::string built = ReadFile(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DAT");
  datafile::DataFileContent content;
  ASSERT_EQ(datafile::ParseDataFile({built.begin(), built.end()}, content), "");
  const auto cells = maprules::BoxCells(content.rows);
  for (std::size_t i = keep; i < cells.size(); ++i) {
    content.rows[static_cast<std::size_t>(cells[i].first - 1)].replace(
        static_cast<std::size_t>(cells[i].second - 1), 2, "\xB0\xB0");
  }
  std::ofstream out(path, std::ios::binary);
  for (const std::string& row : content.rows) out << '"' << row << "\"\r\n";
  for (int v : content.gamePalette) out << v << "\r\n";
  for (int v : content.flashPalette) out << v << "\r\n";
}

class SimTest : public HeadlessTest {
 protected:
  // Runs botlab-sim with the arguments; returns its exit code, its stderr in `errors`.
  // `limits` is put in front of the command in the shell (a ulimit).
  // `output` receives its standard output.
  int Sim(const std::vector<std::string>& args, std::string* errors = nullptr,
          const std::string& limits = "", const std::string& output = "/dev/null") {
    std::string command = limits + Quote(std::string(BOTLAB_BUILD_DIR) + "/botlab-sim");
    for (const std::string& a : args) command += " " + Quote(a);
    const std::string errPath = ScratchDir() + "/stderr.txt";
    command += " >" + Quote(output) + " 2>" + Quote(errPath);
    const int status = std::system(command.c_str());
    if (errors != nullptr) *errors = ReadFile(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(SimTest, TheSameArgumentsGiveTheSameFiles) {
  const std::string dir = ScratchDir();
  const std::string keys = dir + "/keys.txt";
  std::ofstream(keys) << "+4 Enter   # take the sound\n+3 y Space +2 Right Right Left +1 7 Esc\n";
  const std::vector<std::string> outputs = {"early.png", "late.png", "final.png", "state.json",
                                            "tones.txt"};
  for (const std::string run : {"one", "two"}) {
    const std::string out = dir + "/" + run;
    std::filesystem::create_directory(out);
    const int code =
        Sim({"--seed", "7", "--data", BuiltDataDir(), "--keys", keys, "--until", "40", "--shot",
             "1.5:" + out + "/early.png", "--shot", "20:" + out + "/late.png", "--final-shot",
             out + "/final.png", "--state", out + "/state.json", "--tones", out + "/tones.txt"});
    ASSERT_EQ(code, 0) << run;
  }
  for (const std::string& name : outputs) {
    const std::string one = ReadFile(dir + "/one/" + name);
    EXPECT_FALSE(one.empty()) << name;
    EXPECT_EQ(one, ReadFile(dir + "/two/" + name)) << name << " differs between the runs";
  }
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPng(dir + "/one/early.png", w, h, rgb));
  EXPECT_TRUE((w == 640 && h == 350) || (w == 320 && h == 200)) << w << " x " << h;
  EXPECT_NE(ReadFile(dir + "/one/state.json").find("\"VirtualSeconds\""), std::string::npos);
}

// The key times are on the tone log's clock: a lift key typed in the idle round starts its
// lift, and the lift's first tone, at once; the keys come in order, each at least its wait
// after the one before.
TEST_F(SimTest, KeyTimesMeetTheToneLogsClock) {
  const std::string dir = ScratchDir();
  const std::string keys = dir + "/keys.txt";
  std::ofstream(keys) << "+7 y +30 b +1.5 b\n";
  ASSERT_EQ(Sim({"--seed", "3", "--data", BuiltDataDir(), "--keys", keys, "--until", "90",
                 "--tones", dir + "/tones.txt", "--key-times", dir + "/keys.log"}),
            0);
  std::vector<double> typed;
  std::istringstream keyLog(ReadFile(dir + "/keys.log"));
  for (double t = 0; keyLog >> t;) typed.push_back(t);
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_GT(typed[0], 7.0);
  EXPECT_GE(typed[1] - typed[0], 30.0);
  EXPECT_GE(typed[2] - typed[1], 1.5);
  // Lift B's tones run from 500 - 160 + 1 Hz at its bottom; the first at or after each key.
  std::vector<std::pair<double, int>> tones;
  std::istringstream toneLog(ReadFile(dir + "/tones.txt"));
  for (double start = 0, length = 0; toneLog >> start >> length;) {
    int frequency = 0;
    toneLog >> frequency;
    tones.emplace_back(start, frequency);
  }
  for (std::size_t k = 1; k < typed.size(); ++k) {
    const auto next = std::find_if(tones.begin(), tones.end(),
                                   [&](const auto& t) { return t.first >= typed[k]; });
    ASSERT_NE(next, tones.end()) << "key " << k;
    EXPECT_LT(next->first - typed[k], 0.02) << "key " << k;
    EXPECT_GE(next->second, 330) << "key " << k;
    EXPECT_LE(next->second, 430) << "key " << k;
  }
}

TEST_F(SimTest, WithoutThePlayDisplayTheRunEndsAtOnceWithTheMessage) {
  const std::string dir = ScratchDir();
  // No data folder at all: a run that tried to read its files would end in an error.
  const int code = Sim({"--no-play-display", "--data", dir + "/nowhere", "--until", "60", "--state",
                        dir + "/state.json", "--final-shot", dir + "/end.png"});
  ASSERT_EQ(code, 0);
  const std::string state = ReadFile(dir + "/state.json");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(state, m, std::regex("\"EndedBy\": \"([A-Za-z]+)\"")));
  EXPECT_EQ(m[1], "EndProgram");
  ASSERT_TRUE(std::regex_search(state, m, std::regex("\"VirtualSeconds\": ([0-9.]+)")));
  EXPECT_LT(std::stod(m[1]), 5.0);
  ASSERT_TRUE(std::regex_search(state, m, std::regex("\"ErrNum\": (-?[0-9]+)")));
  EXPECT_NE(std::stoi(m[1]), 0);

  // The shot is the text display: row 23, columns 24-56 in yellow on magenta, nothing
  // magenta on the row above.
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPng(dir + "/end.png", w, h, rgb));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 350);
  auto pixel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
    return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  const std::vector<int> magenta = {0xAA, 0x00, 0xAA}, yellow = {0xFF, 0xFF, 0x55};
  int yellowPixels = 0;
  for (int y = 22 * 14; y < 23 * 14; ++y) {
    for (int x = 23 * 8; x < 56 * 8; ++x) {
      const auto p = pixel(x, y);
      ASSERT_TRUE(p == magenta || p == yellow) << x << "," << y;
      yellowPixels += p == yellow;
    }
  }
  EXPECT_GT(yellowPixels, 31 * 8);  // a good few per letter
  for (int x = 0; x < 640; ++x) EXPECT_NE(pixel(x, 21 * 14 + 7), magenta) << x;
}

// The autopilot's runs, from the start or after a key script has led into a position, end
// through the end path, and the keys they record replay them to the last field.
TEST_F(SimTest, AutoplayedRunsReplayFromTheirRecordedKeys) {
  const std::string dir = ScratchDir();
  struct Case {
    const char* seed;
    const char* lead;  // key script typed before the autopilot takes over
    const char* rounds;
  };
  const Case cases[] = {
      {"5", "", "2"},
      {"78", "n F H Left F g R 1 Down Right c Up H Left R 3 Right Left Down H Right E a", "1"},
      {"12", "+2 y +1 Left Left +3 Down", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("seed ") + c.seed);
    const std::string lead = dir + "/lead.keys", recorded = dir + "/recorded.keys";
    std::ofstream(lead) << c.lead << "\n";
    ASSERT_EQ(Sim({"--seed", c.seed, "--data", BuiltDataDir(), "--keys", lead, "--autoplay-rounds",
                   c.rounds, "--until", "8000", "--record-keys", recorded, "--state",
                   dir + "/played.json"}),
              0);
    ASSERT_EQ(Sim({"--seed", c.seed, "--data", BuiltDataDir(), "--keys", recorded, "--until",
                   "8000", "--state", dir + "/replayed.json"}),
              0);
    const std::string played = ReadFile(dir + "/played.json");
    EXPECT_NE(played.find("\"EndedBy\": \"EndProgram\""), std::string::npos);
    EXPECT_EQ(played, ReadFile(dir + "/replayed.json"));
    // The lead is the recorded script's beginning, token for token.
    auto tokens = [](const std::string& text) {
      std::istringstream in(text);
      std::string all, token;
      while (in >> token) all += token + " ";
      return all;
    };
    EXPECT_EQ(tokens(ReadFile(recorded)).rfind(tokens(c.lead), 0), 0u);
  }
}

// Any seed of the random source runs, each its own: the ends of the range, and 100, which
// must not be folded onto seed 0.
TEST_F(SimTest, EverySeedOfTheRandomSourceRuns) {
  const std::string dir = ScratchDir();
  std::ofstream(dir + "/keys") << "n +20\n";
  std::vector<std::string> states;
  for (const char* seed : {"0", "100", "4294967295"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    const std::string state = dir + "/" + seed + ".json";
    ASSERT_EQ(Sim({"--seed", seed, "--data", BuiltDataDir(), "--keys", dir + "/keys", "--until",
                   "30", "--state", state}),
              0);
    states.push_back(ReadFile(state));
    EXPECT_FALSE(states.back().empty());
  }
  EXPECT_NE(states[0], states[1]);
  EXPECT_NE(states[1], states[2]);
}

TEST_F(SimTest, BadArgumentsAreRefusedWithAUsageLine) {
  const std::string dir = ScratchDir();
  std::ofstream(dir + "/bad-keys.txt") << "a b Nonsense\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", "4294967296"},
      {"--seed", "-1"},
      {"--seed", "+5"},
      {"--seed", "x"},
      {"--seed"},
      {"--until", "-5"},
      {"--until", "soon"},
      {"--shot", "12"},
      {"--shot", "x:a.png"},
      {"--shot", "3:"},
      {"--frobnicate"},
      {"extra"},
      {"--keys", dir + "/no-such-file"},
      {"--keys", dir + "/bad-keys.txt"},
      {"--autoplay-rounds", "0"},
      {"--autoplay-rounds", "two"},
      {"--record-keys"},
      // Longer than thirty virtual days, or so long a number that it would never end.
      {"--until", "2592001"},
      {"--until", "1000000000"},
      {"--until", std::string(300, '9')},
      // An empty name names no file.
      {"--state", ""},
      {"--keys", ""},
      {"--final-shot", ""},
      {"--record-keys", ""},
      {"--tones", ""},
      {"--key-times", ""},
      {"--wav", ""},
      {"--data", ""},
  };
  for (const auto& args : cases) {
    std::string errors;
    EXPECT_EQ(Sim(args, &errors), 2) << args[0];
    EXPECT_NE(errors.find("usage: botlab-sim"), std::string::npos) << args[0];
  }
}

// Writes a key script into the scratch folder; returns its path.
std::string KeysFile(const std::string& text) {
  const std::string path = ::testing::TempDir() + "quoted-" + std::to_string(getpid()) + ".keys";
  std::ofstream(path) << text << "\n";
  return path;
}

// What a refusal says: the option, what it wants, and the input quoted, its control bytes
// escaped and its length cut, in one line.
TEST_F(SimTest, RefusalsQuoteTheirInputInOneShortLine) {
  struct Case {
    std::vector<std::string> args;
    std::string first;  // the first line of standard error
  };
  const std::string huge(100000, '7');  // a single argument may be up to 128 KB
  const std::vector<Case> cases = {
      {{"--until", "1000000000"},
       "botlab-sim: --until wants a number of seconds from 0 to 2592000 (30 days), not "
       "\"1000000000\""},
      {{"--state", ""}, "botlab-sim: --state wants a file name, not \"\""},
      {{"--seed", "1\x1b[2J"},
       "botlab-sim: --seed wants a whole number 0-4294967295, not \"1\\x1B[2J\""},
      {{"--frob\tx\ny"}, "botlab-sim: unknown argument \"--frob\\tx\\ny\""},
      {{"--keys", KeysFile("a\x1b[0m b")},
       "botlab-sim: " + Quoted(KeysFile("a\x1b[0m b")) +
           ": key script line 1: \"a\\x1B[0m\": not a key (one character, or Esc "
           "Enter Tab ShiftTab Left Right Up Down Space Backspace, or +seconds)"},
      {{"--until", huge},
       "botlab-sim: --until wants a number of seconds from 0 to 2592000 (30 days), not \"" +
           std::string(80, '7') + "...\" (100000 bytes)"},
      // Paths are quoted too: a terminal's escape, a byte that is no UTF-8, a huge name.
      {{"--keys", "/no/such/\x1b]0;owned\x07\xff.keys"},
       "botlab-sim: cannot read the key script \"/no/such/\\x1B]0;owned\\x07\\xFF.keys\""},
      {{"--keys", "/no/" + huge},
       "botlab-sim: cannot read the key script \"/no/" + std::string(76, '7') +
           "...\" (100004 bytes)"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(Sim(c.args, &errors), 2) << c.first;
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.first);
    EXPECT_LT(errors.size(), 1000u);
  }
}

// Faults of the run's inputs and outputs, each with its smallest fixture: the exit code and
// the message that names what is wrong.
TEST_F(SimTest, FaultsEndWithTheirExitCodeAndMessage) {
  const std::string dir = ScratchDir();
  const std::string full = "/dev/full";  // every write to it fails, at the latest at the close
  ASSERT_TRUE(std::filesystem::exists(full));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::string data = BuiltDataDir();
  const std::vector<Case> cases = {
      {{"--tones", full},
       2,
       "botlab-sim: cannot write " + Quoted(full) + ": No space left on device"},
      {{"--state", full},
       2,
       "botlab-sim: cannot write " + Quoted(full) + ": No space left on device"},
      {{"--wav", full}, 2, "botlab-sim: cannot write " + Quoted(full)},
      {{"--final-shot", full},
       2,
       "botlab-sim: cannot write " + Quoted(full) + ": No space left on device"},
      {{"--shot", "1:" + full},
       2,
       "botlab-sim: cannot write " + Quoted(full) + ": No space left on device"},
      {{"--state", dir}, 2, "botlab-sim: cannot write " + Quoted(dir) + ": it is a folder"},
      {{"--keys", dir}, 2, "botlab-sim: the key script " + Quoted(dir) + " is a folder"},
      {{"--keys", dir + "/none"},
       2,
       "botlab-sim: cannot read the key script " + Quoted(dir + "/none")},
      {{"--keys", "/dev/zero"}, 2, "botlab-sim: the key script \"/dev/zero\" is longer than 64 MB"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data", data, "--until", "8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string errors;
    EXPECT_EQ(Sim(args, &errors), c.code) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.message) << c.args[0] << " " << c.args[1];
  }
}

// For a newcomer: the help and the version on the standard output, the data files found
// beside the program from any folder, and nothing written when the run cannot start.
TEST_F(SimTest, HelpVersionDataSearchAndNoOutputOfAFailedStart) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.txt";
  const std::string sim = Quote(std::string(BOTLAB_BUILD_DIR) + "/botlab-sim");
  auto shell = [](const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(shell(sim + " --help >" + Quote(out)), 0);
  const std::string help = ReadFile(out);
  for (const char* told : {"usage: botlab-sim", "--autoplay-rounds N", "Key script:", "ShiftTab",
                           "+S", "Exit status"}) {
    EXPECT_NE(help.find(told), std::string::npos) << told;
  }
  EXPECT_EQ(shell(sim + " --version >" + Quote(out)), 0);
  EXPECT_EQ(ReadFile(out).rfind("botlab-sim ", 0), 0u) << ReadFile(out);
  EXPECT_EQ(shell(sim + " --version >/dev/full 2>/dev/null"), 2);

  // From a folder without the data files: the ones beside the program are played.
  const std::string shot = dir + "/found.png";
  EXPECT_EQ(shell("cd " + Quote(dir) + " && " + sim + " --until 3 --final-shot " + Quote(shot) +
                  " 2>/dev/null"),
            0);
  EXPECT_TRUE(std::filesystem::exists(shot));

  // A data folder without BOTLAB.DAT: exit 1 and none of the files asked for.
  const std::string empty = dir + "/empty";
  std::filesystem::create_directory(empty);
  const std::vector<std::string> files = {"a.png",     "b.png", "state.json",
                                          "tones.txt", "x.wav", "keys.txt"};
  std::string errors;
  EXPECT_EQ(Sim({"--data", empty, "--until", "5", "--shot", "0:" + dir + "/a.png", "--final-shot",
                 dir + "/b.png", "--state", dir + "/state.json", "--tones", dir + "/tones.txt",
                 "--wav", dir + "/x.wav", "--record-keys", dir + "/keys.txt"},
                &errors),
            1);
  EXPECT_NE(errors.find("BOTLAB.DAT"), std::string::npos) << errors;
  for (const std::string& name : files) {
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + name)) << name;
  }
  // Asked for, the error screen is written (the browser test compares the page's with it).
  EXPECT_EQ(
      Sim({"--data", empty, "--until", "5", "--write-on-error", "--final-shot", dir + "/b.png"}),
      1);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  EXPECT_TRUE(ReadPng(dir + "/b.png", w, h, rgb));
}

// A full disk, for a process without the rights to mount a small one: the shell limits the
// size of any file it writes to 1 KB, and a write past that fails ("File too large") instead
// of ending the process.
const std::string kFullDisk = "trap '' XFSZ; ulimit -f 1; ";

// Every output on a full disk: the run exits 2 naming the file, the older file of the name
// is still there as it was, and no temporary is left beside it.
TEST_F(SimTest, OutputsOnAFullDiskLeaveTheOldFileWhole) {
  const std::string dir = ScratchDir() + "/out";
  const std::vector<std::string> options = {"--state", "--wav", "--final-shot", "--record-keys",
                                            "--shot"};
  for (const std::string& option : options) {
    SCOPED_TRACE(option);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string file = dir + "/old";
    std::ofstream(file) << "the old file\n";
    std::vector<std::string> args = {"--data",  BuiltDataDir(), "--seed",    "5",
                                     "--until", "200",          "--autoplay"};
    args.push_back(option);
    args.push_back(option == "--shot" ? "30:" + file : file);
    std::string errors;
    EXPECT_EQ(Sim(args, &errors, kFullDisk), 2);
    EXPECT_EQ(
        errors.substr(0, errors.find('\n')),
        "botlab-sim: cannot write " + Quoted(file) + (option == "--wav" ? "" : ": File too large"));
    EXPECT_EQ(ReadFile(file), "the old file\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"old"});
    // With room on the disk the same run replaces it.
    EXPECT_EQ(Sim(args), 0);
    EXPECT_NE(ReadFile(file), "the old file\n");
  }
}

// The round lines go to standard output; a run that could not write them fails.
TEST_F(SimTest, LostRoundLinesFailTheRun) {
  std::string errors;
  EXPECT_EQ(
      Sim({"--data", BuiltDataDir(), "--seed", "5", "--autoplay-rounds", "1", "--until", "8000"},
          &errors, "", "/dev/full"),
      2);
  EXPECT_EQ(errors, "botlab-sim: cannot write to standard output: No space left on device\n");
  const std::string lines = ScratchDir() + "/rounds.txt";
  EXPECT_EQ(
      Sim({"--data", BuiltDataDir(), "--seed", "5", "--autoplay-rounds", "1", "--until", "8000"},
          &errors, "", lines),
      0);
  EXPECT_EQ(ReadFile(lines).rfind("round 1: ", 0), 0u);
}

// The data tools write their files whole or not at all too.
TEST_F(SimTest, DataToolsOnAFullDiskLeaveTheOldFileWhole) {
  const std::string dir = ScratchDir() + "/tools";
  std::filesystem::create_directories(dir);
  const std::string source = BOTLAB_SOURCE_DIR "/data/";
  const std::string build = BOTLAB_BUILD_DIR "/";
  struct Case {
    std::string command;  // the output file appended
    std::string message;
  };
  const Case cases[] = {
      {build + "mkdat " + Quote(source + "map.txt") + " " + Quote(source + "palettes.txt"),
       "mkdat: cannot write "},
      {build + "mkdwg " + Quote(source + "picture.txt"), "mkdwg: cannot write "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string file = dir + "/out", errors = dir + "/errors";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(file) << "the old file\n";
    const std::string run = c.command + " " + Quote(file) + " 2>" + Quote(errors);
    const int status = std::system((kFullDisk + run).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_EQ(ReadFile(errors).rfind(c.message + Quoted(file) + ": File too large", 0), 0u)
        << ReadFile(errors);
    EXPECT_EQ(ReadFile(file), "the old file\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // out, errors
    EXPECT_EQ(std::system(run.c_str()), 0);
    EXPECT_NE(ReadFile(file), "the old file\n");
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Faults of the data files, each with its smallest fixture: a folder holding the built files
// with one of them replaced or grown. A file of any size is read in bounded memory and time.
TEST_F(SimTest, DataFileFaultsEndWithTheirExitCodeAndMessage) {
  const std::uintmax_t kHuge = std::uintmax_t{3} << 30;  // 3 GB, sparse: no disk is used
  struct Case {
    std::string name;
    std::function<void(const std::string& dir)> make;
    int code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a huge empty data file",
       [&](const std::string& dir) {
         std::ofstream(dir + "/BOTLAB.DAT");
         std::filesystem::resize_file(dir + "/BOTLAB.DAT", kHuge);
       },
       1,
       "botlab: BOTLAB.DAT: its 57 items run past the first 1048576 bytes, all of the file the "
       "game reads"},
      {"a huge empty picture file",
       [&](const std::string& dir) {
         std::ofstream(dir + "/BOTLAB.DWG");
         std::filesystem::resize_file(dir + "/BOTLAB.DWG", kHuge);
       },
       1, "botlab: BOTLAB.DWG: it does not start with the picture mark 0xFD"},
      {"a map that leaves five free floor cells",
       [&](const std::string& dir) { WriteMapWithFreeCells(dir + "/BOTLAB.DAT", 5); }, 1,
       "botlab: BOTLAB.DAT: the play-field has 5 free floor cells; the boxes need 8"},
      // The game's own map with the ceiling over lift A's top stop taken away: its rider
      // would be carried a storey past the stop, onto a box standing there.
      {"a lift without the ceiling over its top stop",
       [&](const std::string& dir) {
         const std::string built = ReadFile(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DAT");
         datafile::DataFileContent content;
         ASSERT_EQ(datafile::ParseDataFile({built.begin(), built.end()}, content), "");
         content.rows[3][28] = ' ';  // row 4, column 29
         std::ofstream out(dir + "/BOTLAB.DAT", std::ios::binary);
         for (const std::string& row : content.rows) out << '"' << row << "\"\r\n";
         for (int v : content.gamePalette) out << v << "\r\n";
         for (int v : content.flashPalette) out << v << "\r\n";
       },
       1,
       "botlab: BOTLAB.DAT: lift A: no ceiling '\xE2\x94\x80' at row 4, column 29 over its top "
       "stop, so it would carry a rider past it"},
      {"both files grown huge after what the game reads",
       [&](const std::string& dir) {
         std::filesystem::resize_file(dir + "/BOTLAB.DAT", kHuge);
         std::filesystem::resize_file(dir + "/BOTLAB.DWG", kHuge);
       },
       0, ""},
  };
  // A gigabyte of address space is far less than the files; ASan reserves more than that
  // for itself, so its builds run without the limit. A run that hangs (its virtual clock
  // stopped) is ended after a minute of real time and fails with timeout's code 124.
  const std::string limits =
      std::string(kAddressSanitizer ? "" : "ulimit -v 1048576; ") + "timeout 60 ";
  for (const Case& c : cases) {
    const std::string dir = ScratchDir() + "/data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    for (const char* name : {"BOTLAB.DAT", "BOTLAB.DWG"})
      std::filesystem::copy_file(BuiltDataDir() + "/" + name, dir + "/" + name);
    c.make(dir);
    std::string errors;
    EXPECT_EQ(Sim({"--data", dir, "--until", "8"}, &errors, limits), c.code) << c.name;
    EXPECT_EQ(errors.substr(0, errors.find('\n')), c.message) << c.name;
    std::filesystem::remove_all(dir);
  }
}

// The same start on a machine without the play display, run in this process so that the
// text display and the game state can be looked at directly.
const HeadlessConfig kNoPlayDisplay{
    .dataDir = "/nonexistent-botlab-data", .playDisplay = false, .untilSeconds = 60};
using NoPlayDisplayRunTest = HeadlessWith<kNoPlayDisplay>;

TEST_F(NoPlayDisplayRunTest, EndsThroughTheEndPathWithoutReadingFiles) {
  EXPECT_EQ(RunWholeProgram(), (Machine::Ending{0, EndedBy::EndProgram}));
  EXPECT_NE(G.ErrNum, 0);
  EXPECT_LT(host().Elapsed(), 5.0);
  EXPECT_EQ(ega().CurrentDisplay(), Display::Text);
  std::string row;
  for (int col = 24; col <= 56; ++col) row.push_back(static_cast<char>(ega().TextChar(23, col)));
  EXPECT_EQ(row, " < Display mode not supported! > ");
  EXPECT_EQ(ega().TextAttr(23, 25), (5 << 4) | 14);
}

// A map the loader just accepts, with exactly the eight free floor cells the boxes need:
// the whole program opens a round on it and the opening puts one box in each of them.
std::string EightFreeCellsDir() { return ::testing::TempDir() + "botlab-eight-free-cells"; }
const HeadlessConfig kEightFreeCells{.seed = 7, .dataDir = EightFreeCellsDir(), .untilSeconds = 60};
using EightFreeCellsRunTest = HeadlessWith<kEightFreeCells>;

TEST_F(EightFreeCellsRunTest, TheOpeningPutsABoxInEachFreeCell) {
  std::filesystem::remove_all(EightFreeCellsDir());
  std::filesystem::create_directories(EightFreeCellsDir());
  std::filesystem::copy_file(BuiltDataDir() + "/BOTLAB.DWG", EightFreeCellsDir() + "/BOTLAB.DWG");
  WriteMapWithFreeCells(EightFreeCellsDir() + "/BOTLAB.DAT", 8);
  datafile::DataFileContent content;
  const std::string written = ReadFile(EightFreeCellsDir() + "/BOTLAB.DAT");
  ASSERT_EQ(datafile::ParseDataFile({written.begin(), written.end()}, content), "");
  const std::vector<maprules::Cell> free = maprules::BoxCells(content.rows);
  ASSERT_EQ(free.size(), 8u);

  // The map as the first pass of the play loop finds it, right after the opening.
  std::string boxes, invariant = "(no pass)";
  play::SetPassHook([&] {
    if (invariant != "(no pass)") return;
    invariant = play::CheckRoundInvariant();
    for (const maprules::Cell& cell : free) {
      boxes += G.Map(cell.first).substr(static_cast<std::size_t>(cell.second - 1), 2);
    }
  });
  host().SetKeyScript("y");
  const Machine::Ending ending = RunWholeProgram();
  play::SetPassHook(nullptr);
  EXPECT_EQ(ending.by, EndedBy::Until);
  EXPECT_EQ(invariant, "");
  ASSERT_EQ(boxes.size(), 16u);
  std::string digits;
  for (std::size_t i = 0; i < boxes.size(); i += 2) {
    EXPECT_EQ(boxes[i + 1], ' ') << boxes;
    digits += boxes[i];
  }
  std::sort(digits.begin(), digits.end());
  EXPECT_EQ(digits, "12345678") << "the free cells read \"" << boxes << "\"";
  std::filesystem::remove_all(EightFreeCellsDir());
}

}  // namespace
