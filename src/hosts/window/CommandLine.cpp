/*
 * Turns the program's arguments into one ParsedCommandLine and builds the usage, hint and version
 * texts, printing nothing itself. ParseCommandLine walks the arguments once, left to right, and
 * hands window sizes to ParseWindowSize, which checks each side with ParseSide. The first bad
 * argument ends the walk with a refusal and its message; conflicts between options are checked
 * after the walk.
 */
#include "hosts/window/CommandLine.h"

#include <charconv>

#include "platform/Quoted.h"

#ifndef BOTLAB_VERSION
// Stands in when the build defines no version. VersionText appends it to a std::string, so a
// definition from the build must be a string too.
#define BOTLAB_VERSION "unknown"
#endif

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "960px" leaves ptr short of end. A number too big for int fails through ec. `value` may be
// written even when the result is false.
bool ParseSide(std::string_view text, int lowest, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && value >= lowest && value <= kMaxWindowSide;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // For "1280x960" x is 4, giving "1280" and "960". A second x stays in the height and fails
  // there; "1280x" gives an empty height, which ParseSide refuses.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const std::string_view all(text);
  if (!ParseSide(all.substr(0, x), kMinWindowWidth, w) ||
      !ParseSide(all.substr(x + 1), kMinWindowHeight, h)) {
    return false;
  }
  // Written only once both sides have passed, so a refused size leaves the caller's values alone.
  width = w;
  height = h;
  return true;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  auto refuse = [&parsed](std::string error) {
    parsed.action = ParsedCommandLine::Action::Refuse;
    parsed.error = std::move(error);
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--data=a=b" gives the value "a=b".
    if (const std::size_t eq = name.find('=');
        name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
      hasValue = true;
    }
    const bool takesValue = name == "--window" || name == "--data" || name == "--seed" ||
                            name == "--record" || name == "--replay";
    if (!takesValue && hasValue) return refuse("option " + Quoted(name) + " takes no value");
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) return refuse("option " + name + " needs a value");
      // Steps past the value, whatever it looks like, so the loop does not read it as an option.
      value = args[++i];
    }
    if (name == "--help" || name == "-h") {
      // Returns at once: later arguments and the conflict checks below no longer count.
      parsed.action = ParsedCommandLine::Action::Help;
      return parsed;
    } else if (name == "--version") {
      parsed.action = ParsedCommandLine::Action::Version;
      return parsed;
    } else if (name == "--fullscreen") {
      parsed.options.fullscreen = true;
    } else if (name == "--mute") {
      parsed.options.mute = true;
    } else if (name == "--demo") {
      parsed.options.demo = true;
    } else if (name == "--no-record") {
      parsed.options.noRecord = true;
    } else if (name == "--window") {
      if (!ParseWindowSize(value, parsed.options.windowWidth, parsed.options.windowHeight)) {
        return refuse("--window wants WIDTHxHEIGHT from " + std::to_string(kMinWindowWidth) + "x" +
                      std::to_string(kMinWindowHeight) + " to " + std::to_string(kMaxWindowSide) +
                      "x" + std::to_string(kMaxWindowSide) + ", not " + Quoted(value));
      }
    } else if (name == "--seed") {
      // from_chars leaves this untouched when it finds no number.
      int seed = -1;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || seed < 0 ||
          seed > 99) {
        return refuse("--seed wants a whole number 0-99, not " + Quoted(value));
      }
      parsed.options.seed = seed;
    } else if (name == "--data") {
      if (value.empty()) return refuse("--data wants a folder");
      parsed.options.dataDir = value;
    } else if (name == "--record" || name == "--replay") {
      if (value.empty()) return refuse(name + " wants a file");
      (name == "--record" ? parsed.options.record : parsed.options.replay) = value;
    } else {
      return refuse("unknown option " + Quoted(args[i]));
    }
  }
  // Checked after the loop so that the order of the options does not matter.
  if (parsed.options.noRecord && !parsed.options.record.empty()) {
    return refuse("--no-record and --record: one or the other");
  }
  // Seed 0 counts as given, so an unset seed has to be negative.
  if (!parsed.options.replay.empty() && (parsed.options.demo || parsed.options.seed >= 0)) {
    return refuse("--replay plays the recording's own keys and seed: no --demo or --seed with it");
  }
  return parsed;
}

std::string UsageText() {
  // The limits 0-99 are written out here and in the --seed check; change them together.
  return "usage: botlab [OPTION]...\n"
         "Plays BotLab in a window.\n"
         "\n"
         "  --fullscreen    start in full screen\n"
         "  --window WxH    start with a window of W x H pixels (for example 1280x960)\n"
         "  --mute          start with the sound off\n"
         "  --data DIR      read BOTLAB.DAT and BOTLAB.DWG from DIR\n"
         "  --demo          let the autopilot play until a key is pressed\n"
         "  --seed N        play the random sequence N (0-99) instead of the clock's\n"
         "  --record FILE   write this session's recording to FILE\n"
         "  --no-record     do not record this session\n"
         "  --replay FILE   show a session's recording at its own pace; a key takes over\n"
         "  --help          print this help and exit\n"
         "  --version       print the version and exit\n"
         "\n"
         "In the window: F1 help, F2 sound on/off, F11 or Alt+Enter full screen,\n"
         "F12 screenshot, P or Pause pauses the game, Ctrl+Q or F10 quits.\n"
         "\n"
         "Every session is recorded: without --record the last 10 are kept in\n"
         "$XDG_STATE_HOME/botlab/sessions/ (~/.local/state/botlab/sessions/ when it is not\n"
         "set). botlab-sim --replay FILE plays one again, exactly.\n";
}

std::string HintText() { return "Try 'botlab --help' for the options.\n"; }

// Starts from a std::string because two string literals cannot be added with +.
std::string VersionText() { return std::string("botlab ") + BOTLAB_VERSION + "\n"; }
