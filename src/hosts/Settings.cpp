/*
 * Carries the window's state between runs as INI text on disk. Loading reads the whole file into
 * memory and hands it to the parser, which overwrites just the fields whose values pass their
 * checks, so the caller's struct must hold usable defaults beforehand. Saving formats the struct
 * into a temporary file and renames it over the old one. Problems come back as text for the caller
 * to show, and an empty result means there were none.
 */
#include "hosts/Settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "hosts/CommandLine.h"

namespace {

// Carriage return counts as a blank because getline strips only the newline, so files with CRLF
// line ends parse the same.
std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// from_chars skips no leading blanks and takes no plus sign, and comparing ptr with end rejects
// leftovers: "960px" stops after 960 and fails. `value` is written only on success, so bad text
// leaves the caller's setting alone.
bool ReadInt(const std::string& text, int lowest, int highest, int& value) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lowest || v > highest) return false;
  value = v;
  return true;
}

bool ReadBool(const std::string& text, bool& value) {
  if (text == "yes" || text == "true" || text == "1") {
    value = true;
  } else if (text == "no" || text == "false" || text == "0") {
    value = false;
  } else {
    return false;
  }
  return true;
}

// Window positions far off any screen are still positions; this only keeps out nonsense.
constexpr int kPositionLimit = 65535;

}  // namespace

std::string ParseSettings(const std::string& text, WindowSettings& settings) {
  std::istringstream in(text);
  std::string raw;
  std::string section;
  std::string warning;
  int number = 0;
  auto complain = [&](const std::string& what) {
    // Only the first problem is kept, but the lines after it are still read and applied.
    if (warning.empty()) warning = "line " + std::to_string(number) + ": " + what;
  };
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      // A lone "[" is turned away here too, so the line below has at least two characters and
      // size() - 2 cannot wrap.
      if (line.back() != ']') {
        complain("\"" + line + "\" is not a [section]");
        continue;
      }
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      complain("\"" + line + "\" is not key = value");
      continue;
    }
    // "width" under [window] becomes "window.width"; the same line before any section becomes
    // ".width" and matches nothing.
    const std::string key = section + "." + Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    bool ok = true;
    if (key == "window.width") {
      ok = ReadInt(value, kMinWindowWidth, kMaxWindowSide, settings.width);
    } else if (key == "window.height") {
      ok = ReadInt(value, kMinWindowHeight, kMaxWindowSide, settings.height);
    } else if (key == "window.x") {
      // kNoPosition is -100000, outside this range, so no number in a file can be taken for an
      // unset position.
      ok = ReadInt(value, -kPositionLimit, kPositionLimit, settings.x);
    } else if (key == "window.y") {
      ok = ReadInt(value, -kPositionLimit, kPositionLimit, settings.y);
    } else if (key == "window.fullscreen") {
      ok = ReadBool(value, settings.fullscreen);
    } else if (key == "sound.mute") {
      ok = ReadBool(value, settings.mute);
    }
    if (!ok) complain(key + " = \"" + value + "\" cannot be used");
  }
  return warning;
}

std::string FormatSettings(const WindowSettings& s) {
  std::string text = "# BotLab remembers the window here; written when the game ends.\n[window]\n";
  text += "width = " + std::to_string(s.width) + "\n";
  text += "height = " + std::to_string(s.height) + "\n";
  // If either coordinate is unset, neither is written.
  if (s.x != WindowSettings::kNoPosition && s.y != WindowSettings::kNoPosition) {
    text += "x = " + std::to_string(s.x) + "\n";
    text += "y = " + std::to_string(s.y) + "\n";
  }
  text += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
  text += std::string("[sound]\nmute = ") + (s.mute ? "yes" : "no") + "\n";
  return text;
}

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
  std::filesystem::path base;
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return (base / "botlab" / "settings.ini").string();
}

std::string LoadSettings(const std::string& path, WindowSettings& settings) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return path + " does not exist yet";
  if (!std::filesystem::is_regular_file(path, error)) return path + " is not a file";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return path + " cannot be read";
  const std::string problem = ParseSettings(text.str(), settings);
  return problem.empty() ? std::string() : path + ", " + problem;
}

std::string SaveSettings(const std::string& path, const WindowSettings& settings) {
  const std::filesystem::path file(path);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot make " + file.parent_path().string() + ": " + error.message();
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << FormatSettings(settings);
    // Closing flushes the buffer, so a full disk shows in the stream state tested next. Left to
    // the destructor, the failure would go unnoticed and the rename would install a truncated
    // file.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return "cannot write " + temporary.string();
    }
  }
  // The temporary file sits in the target's own folder, and until the rename succeeds the old
  // settings remain in place.
  std::filesystem::rename(temporary, file, error);
  if (error) return "cannot replace " + path + ": " + error.message();
  return {};
}
