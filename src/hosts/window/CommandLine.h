// The window's command line: the options a player can give the program that opens the game in
// a window. The game itself takes no options; these only choose how the host shows it.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
  bool fullscreen = false;
  bool mute = false;
  bool demo = false;    // let the autopilot play until a key is pressed
  int seed = -1;        // --seed N: the game's random sequence 0-99; -1 when not given
  int windowWidth = 0;  // --window WxH; 0 when not given
  int windowHeight = 0;
  std::string dataDir;    // --data DIR; empty when not given
  std::string record;     // --record FILE: the session's recording there, not in the folder
  bool noRecord = false;  // --no-record: this session is not recorded
  std::string replay;     // --replay FILE: show that recording, then play on
};

struct ParsedCommandLine {
  enum class Action {
    Run,      // open the window with `options`
    Help,     // print UsageText() and exit 0
    Version,  // print VersionText() and exit 0
    Refuse,   // print `error` and HintText() to stderr and exit 2
  };
  Action action = Action::Run;
  LaunchOptions options;
  std::string error;
};

// Window sizes a player may ask for: the window's smallest size up to a large screen.
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 240;
constexpr int kMaxWindowSide = 16384;

// `args` are the arguments after the program name. Options may be given as "--window WxH" or
// "--window=WxH"; the first of --help or --version wins over everything after it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
// Reads "WxH" (for example "1280x960") within the limits above; false when it does not fit.
bool ParseWindowSize(const std::string& text, int& width, int& height);

std::string UsageText();
// The line after a refusal: where the options are listed.
std::string HintText();
std::string VersionText();
