// The window's command line: every option alone and together, values in both spellings, and
// the refusals that must end in the usage text rather than a started game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/window/CommandLine.h"

namespace {

using Action = ParsedCommandLine::Action;

// One row of the table: the arguments as handed to ParseCommandLine, with no program name in
// front, and the outcome wanted. Rows that do not end in Run carry default options as filler.
struct LineCase {
  std::vector<std::string> args;
  Action action;
  LaunchOptions expected;  // checked when the action is Run
};

// Builds the options a row expects. Zero sizes, an empty dir and seed -1 mean the option was not
// given; -1 is needed because 0 is a seed a player may ask for. The three flags are positional, in
// the order fullscreen, mute, demo, and swapping two of them still compiles.
LaunchOptions With(bool fullscreen, bool mute, bool demo, int w, int h, std::string dir,
                   int seed = -1) {
  LaunchOptions o;
  o.seed = seed;
  o.fullscreen = fullscreen;
  o.mute = mute;
  o.demo = demo;
  o.windowWidth = w;
  o.windowHeight = h;
  o.dataDir = std::move(dir);
  return o;
}

// Brackets each argument so that a failure shows where one ends and the next begins: {"--window",
// "640 x480"} becomes [--window][640 x480].
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

TEST(CommandLineTest, ParsesEveryOptionAndRefusesTheRest) {
  const LaunchOptions none;
  // Limits are tried from both sides: seeds 0 and 99 run while -1 and 100 are refused, and 320x240
  // runs while 319x240 and 320x239 are refused. The width 99999999999 does not fit a 32-bit int,
  // so it must be refused rather than wrapped.
  const std::vector<LineCase> cases = {
      {{}, Action::Run, none},
      {{"--help"}, Action::Help, none},
      {{"-h"}, Action::Help, none},
      {{"--version"}, Action::Version, none},
      // The first of help or version wins, even over a fault after it.
      {{"--mute", "--version", "--bogus"}, Action::Version, none},
      {{"--help", "--version"}, Action::Help, none},
      {{"--fullscreen"}, Action::Run, With(true, false, false, 0, 0, "")},
      {{"--mute"}, Action::Run, With(false, true, false, 0, 0, "")},
      {{"--demo"}, Action::Run, With(false, false, true, 0, 0, "")},
      {{"--window", "1280x960"}, Action::Run, With(false, false, false, 1280, 960, "")},
      {{"--window=800X600"}, Action::Run, With(false, false, false, 800, 600, "")},
      {{"--window", "320x240"}, Action::Run, With(false, false, false, 320, 240, "")},
      {{"--window", "16384x16384"}, Action::Run, With(false, false, false, 16384, 16384, "")},
      {{"--data", "/opt/botlab"}, Action::Run, With(false, false, false, 0, 0, "/opt/botlab")},
      {{"--data=my data"}, Action::Run, With(false, false, false, 0, 0, "my data")},
      {{"--fullscreen", "--mute", "--demo", "--window", "640x480", "--data", "d"},
       Action::Run,
       With(true, true, true, 640, 480, "d")},
      // A later --window replaces an earlier one.
      {{"--window", "640x480", "--window=1024x768"},
       Action::Run,
       With(false, false, false, 1024, 768, "")},
      {{"--seed", "0"}, Action::Run, With(false, false, false, 0, 0, "", 0)},
      {{"--seed=99", "--demo"}, Action::Run, With(false, false, true, 0, 0, "", 99)},
      {{"--seed", "100"}, Action::Refuse, none},
      {{"--seed", "-1"}, Action::Refuse, none},
      {{"--seed", "7x"}, Action::Refuse, none},
      {{"--seed"}, Action::Refuse, none},
      {{"--bogus"}, Action::Refuse, none},
      {{"-x"}, Action::Refuse, none},
      {{"game.dat"}, Action::Refuse, none},
      {{"--mute", "extra"}, Action::Refuse, none},
      {{"--window"}, Action::Refuse, none},
      {{"--data"}, Action::Refuse, none},
      {{"--data="}, Action::Refuse, none},
      {{"--mute=1"}, Action::Refuse, none},
      {{"--help=yes"}, Action::Refuse, none},
      {{"--window", "1280"}, Action::Refuse, none},
      {{"--window", "1280x"}, Action::Refuse, none},
      {{"--window", "x960"}, Action::Refuse, none},
      {{"--window", "319x240"}, Action::Refuse, none},
      {{"--window", "320x239"}, Action::Refuse, none},
      {{"--window", "16385x600"}, Action::Refuse, none},
      {{"--window", "-640x480"}, Action::Refuse, none},
      {{"--window", "640x480x2"}, Action::Refuse, none},
      {{"--window", "640 x480"}, Action::Refuse, none},
      {{"--window", "99999999999x480"}, Action::Refuse, none},
  };
  for (const LineCase& c : cases) {
    // The trace lasts for one pass of the loop, so a failure names its own row, and the EXPECTs
    // let the remaining rows run.
    SCOPED_TRACE(Joined(c.args));
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    // Compares two truths, so it fails both for a refusal without a message and for a message left
    // behind by any other action.
    EXPECT_EQ(parsed.action == Action::Refuse, !parsed.error.empty()) << parsed.error;
    // Options parsed before a help, a version or a refusal are left unspecified: "--mute
    // --version" may or may not have set mute.
    if (c.action != Action::Run) continue;
    EXPECT_EQ(parsed.options.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(parsed.options.mute, c.expected.mute);
    EXPECT_EQ(parsed.options.demo, c.expected.demo);
    EXPECT_EQ(parsed.options.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(parsed.options.windowHeight, c.expected.windowHeight);
    EXPECT_EQ(parsed.options.dataDir, c.expected.dataDir);
    EXPECT_EQ(parsed.options.seed, c.expected.seed);
  }
}

// A refusal quotes what it was given: control bytes escaped, a huge token cut short.
TEST(CommandLineTest, RefusalsQuoteTheirInput) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The length 5 is passed because a string built from the bare literal would end at the zero
  // byte, as "--a". The long token is 10 << 20 = 10485760 bytes, of which 80 are quoted before the
  // dots and the full count. For "--mute=\x7f" only the option's name is quoted, so the value
  // never reaches the message.
  const std::vector<Case> cases = {
      {{std::string("--a\0b", 5)}, "unknown option \"--a\\x00b\""},
      {{"\x1b]0;title\x07"}, "unknown option \"\\x1B]0;title\\x07\""},
      {{"--window", "1x1\r"},
       "--window wants WIDTHxHEIGHT from 320x240 to 16384x16384, not \"1x1\\r\""},
      {{std::string(10 << 20, 'w')},
       "unknown option \"" + std::string(80, 'w') + "...\" (10485760 bytes)"},
      {{"--mute=\x7f"}, "option \"--mute\" takes no value"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, Action::Refuse);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The help and the version must reach standard output; when they cannot, the program says
// so in one line and exits 2.
TEST(CommandLineTest, HelpAndVersionToAFullOutputFail) {
  for (const char* option : {"--help", "--version"}) {
    const std::string errors = ::testing::TempDir() + "botlab-errors.txt";
    const std::string command =
        std::string(BOTLAB_BUILD_DIR) + "/botlab " + option + " >/dev/full 2>" + errors;
    // std::system returns a wait status, not the exit code, so it has to be unpacked; a program
    // killed by a signal fails the first half.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << option;
    std::ifstream in(errors);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared whole, so a second line or a missing line end fails too.
    EXPECT_EQ(text, "botlab: cannot write to standard output: No space left on device\n");
    // The same option with a working output must succeed, which ties the failure above to the
    // output alone.
    const std::string fine = std::string(BOTLAB_BUILD_DIR) + "/botlab " + option + " >/dev/null";
    EXPECT_EQ(std::system(fine.c_str()), 0) << option;
  }
}

TEST(CommandLineTest, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  for (const char* option : {"--help", "--version", "--fullscreen", "--window WxH", "--mute",
                             "--data DIR", "--demo", "--seed N"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // The search does not match across a line break, so this phrase must stay on one line of the
  // usage.
  EXPECT_NE(usage.find("let the autopilot play until a key is pressed"), std::string::npos);
  // A refusal is its own line and this one, not the whole usage.
  const std::string hint = HintText();
  EXPECT_EQ(std::count(hint.begin(), hint.end(), '\n'), 1);
  EXPECT_NE(hint.find("--help"), std::string::npos);
}

}  // namespace
