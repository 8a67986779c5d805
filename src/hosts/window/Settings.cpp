/*
 * Turns a small INI text into a WindowSettings and later puts changed values back into that same
 * text. LoadSettings reads the file, has ParseSettings fill the settings, and records the raw text
 * and a writable flag in a SettingsFile. SaveSettings needs that record: it passes the text
 * through MergeSettings, which gets its new values from ChangedValues, and hands the result to
 * WriteFileWhole. Trouble travels as a returned string, where "" means none.
 */
#include "hosts/window/Settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "hosts/AtomicFile.h"
#include "hosts/window/CommandLine.h"
#include "platform/Quoted.h"

namespace {

// The "\r" in the set lets files with CRLF line ends parse, since std::getline leaves it on the
// line. Text that is all blanks gives "".
std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The whole text must be one number: from_chars skips no leading blank and takes no "+", and
// "960px" fails because ptr stops before end. An overflowing number sets ec. On any failure
// `value` keeps what it held.
bool ReadInt(const std::string& text, int lowest, int highest, int& value) {
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lowest || v > highest) return false;
  value = v;
  return true;
}

// The words match exactly, case included, so "Yes" is refused and `value` stays as it was.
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

// Values go into `settings` as their lines are met, so a bad line does not undo or stop the
// others, and the last usable line of a repeated key wins.
std::string ParseSettings(const std::string& text, WindowSettings& settings) {
  std::istringstream in(text);
  std::string raw;
  std::string section;
  std::string warning;
  int number = 0;
  // Captures `number` by reference, so it names the line being read; only the first complaint is
  // kept.
  auto complain = [&](const std::string& what) {
    if (warning.empty()) warning = "line " + std::to_string(number) + ": " + what;
  };
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      // A lone "[" fails here too, so a header that passes has at least two characters and size()
      // - 2 below cannot wrap. After a broken header the previous section stays in force.
      if (line.back() != ']') {
        complain(Quoted(line) + " is not a [section]");
        continue;
      }
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    // Only the first "=" splits the line; later ones belong to the value.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      complain(Quoted(line) + " is not key = value");
      continue;
    }
    // "width = 960" under "[window]" becomes "window.width". A key before any header becomes
    // ".width" and matches nothing below.
    const std::string key = section + "." + Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    // Stays true when no branch matches, which is how unknown keys pass without a complaint.
    bool ok = true;
    if (key == "window.width") {
      ok = ReadInt(value, kMinWindowWidth, kMaxWindowSide, settings.width);
    } else if (key == "window.height") {
      ok = ReadInt(value, kMinWindowHeight, kMaxWindowSide, settings.height);
    } else if (key == "window.x") {
      ok = ReadInt(value, -kPositionLimit, kPositionLimit, settings.x);
    } else if (key == "window.y") {
      ok = ReadInt(value, -kPositionLimit, kPositionLimit, settings.y);
    } else if (key == "window.fullscreen") {
      ok = ReadBool(value, settings.fullscreen);
    } else if (key == "window.maximised") {
      ok = ReadBool(value, settings.maximised);
    } else if (key == "sound.mute") {
      ok = ReadBool(value, settings.mute);
    }
    if (!ok) complain(Quoted(key, 40) + " = " + Quoted(value, 40) + " cannot be used");
  }
  return warning;
}

std::string FormatSettings(const WindowSettings& s) {
  std::string text = "# BotLab remembers the window here; written when the game ends.\n[window]\n";
  text += "width = " + std::to_string(s.width) + "\n";
  text += "height = " + std::to_string(s.height) + "\n";
  // A place is written only when both coordinates are known; one alone is dropped.
  if (s.x != WindowSettings::kNoPosition && s.y != WindowSettings::kNoPosition) {
    text += "x = " + std::to_string(s.x) + "\n";
    text += "y = " + std::to_string(s.y) + "\n";
  }
  text += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
  text += std::string("maximised = ") + (s.maximised ? "yes" : "no") + "\n";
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

std::string LoadSettings(const std::string& path, WindowSettings& settings, SettingsFile* file) {
  SettingsFile read;
  // `done` copies `read` out at every exit, so its fields must be set before `done` is called.
  // Starting from false makes each early return leave the file protected.
  read.writable = false;  // until the file is read or known to be missing
  auto done = [&](std::string warning) {
    if (file != nullptr) *file = read;
    return warning;
  };
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // exists() returns false both for a missing file and for a failed look; only the failure sets
    // `error`. A missing file may therefore be created later, while one that cannot be looked at
    // may not.
    read.writable = !error;
    return done(error ? Quoted(path) + " cannot be looked at: " + error.message() : "");
  }
  const std::string named = Quoted(path);
  if (!std::filesystem::is_regular_file(path, error)) return done(named + " is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return done(named + " cannot be read");
  // One byte past the bound tells a file that is too long.
  std::string text(kSettingsMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read with eofbit and failbit, which is the normal
  // case, so only badbit counts as an error and gcount() gives the real length.
  if (in.bad()) return done(named + " cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kSettingsMaxBytes) {
    return done(named + " is longer than " + std::to_string(kSettingsMaxBytes) +
                " bytes; not read");
  }
  // Set before parsing: a file with an unusable value can still be written back.
  read.text = text;
  read.writable = true;
  const std::string problem = ParseSettings(text, settings);
  return done(problem.empty() ? std::string() : named + ", " + problem);
}

namespace {

struct Key {
  const char* section;
  const char* name;
};

// Every key the window writes, with the change that writes it and its value.
std::vector<std::pair<Key, std::string>> ChangedValues(const WindowSettings& s,
                                                       const SettingsChanges& changed) {
  // The order here is the order in which MergeSettings adds keys the text lacks.
  std::vector<std::pair<Key, std::string>> values;
  if (changed.size) {
    values.push_back({{"window", "width"}, std::to_string(s.width)});
    values.push_back({{"window", "height"}, std::to_string(s.height)});
  }
  // With no known place nothing is listed, so x and y lines already in the file stay.
  if (changed.position && s.x != WindowSettings::kNoPosition &&
      s.y != WindowSettings::kNoPosition) {
    values.push_back({{"window", "x"}, std::to_string(s.x)});
    values.push_back({{"window", "y"}, std::to_string(s.y)});
  }
  if (changed.fullscreen) values.push_back({{"window", "fullscreen"}, s.fullscreen ? "yes" : "no"});
  if (changed.maximised) values.push_back({{"window", "maximised"}, s.maximised ? "yes" : "no"});
  if (changed.mute) values.push_back({{"sound", "mute"}, s.mute ? "yes" : "no"});
  return values;
}

}  // namespace

// Works in two passes over three parallel vectors: the first splits the text and rewrites lines of
// changed keys, the second inserts the values that found no line.
std::string MergeSettings(const std::string& text, const WindowSettings& settings,
                          const SettingsChanges& changed) {
  const auto values = ChangedValues(settings, changed);
  std::vector<bool> written(values.size(), false);
  // The lines with their own line ends; the section each belongs to.
  std::vector<std::string> lines, ends, sections;
  std::string section;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without "\n" gets an empty line end: in "a\nb" the second line has end and next
    // both 3.
    std::size_t end = text.find('\n', at);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    std::string lineEnd = text.substr(end, next - end);
    // The "\r" moves to the line end, so a rewritten line keeps its CRLF.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      lineEnd.insert(0, "\r");
    }
    const std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
      // Updated before the line is stored, so a header counts as a line of its own section and a
      // key can be added even under an empty one.
      section = Trim(trimmed.substr(1, trimmed.size() - 2));
    } else if (const std::size_t eq = trimmed.find('=');
               eq != std::string::npos && trimmed[0] != '#' && trimmed[0] != ';') {
      const std::string key = Trim(trimmed.substr(0, eq));
      for (std::size_t v = 0; v < values.size(); ++v) {
        if (section == values[v].first.section && key == values[v].first.name) {
          // Every repeat of the key is rewritten, since ParseSettings lets the last one win.
          // Indentation and spacing around "=" are not kept.
          line = key + " = " + values[v].second;
          written[v] = true;
        }
      }
    }
    lines.push_back(line);
    ends.push_back(lineEnd);
    sections.push_back(section);
    at = next;
  }
  // Added lines follow the style of the first line's end.
  const std::string newline = !ends.empty() && ends.front() == "\r\n" ? "\r\n" : "\n";
  // Closes an unended last line, so that a line added after it does not run on from it.
  if (!ends.empty() && ends.back().empty()) ends.back() = newline;
  for (std::size_t v = 0; v < values.size(); ++v) {
    if (written[v]) continue;
    const std::string wanted = values[v].first.section;
    const std::string line = std::string(values[v].first.name) + " = " + values[v].second;
    // After the last line of the section that is not blank, else a new section at the end.
    std::size_t place = lines.size();
    // Counts down with the test before the decrement, as an unsigned index cannot go below zero.
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (sections[i] == wanted && !Trim(lines[i]).empty()) {
        place = i + 1;
        break;
      }
    }
    // place == lines.size() means either that the section was not found or that its last line ends
    // the file; sections.back() tells them apart. Adding mute to "[window]", "width = 960" gives
    // place 2 with "window" last, so "[sound]" goes in at 2 and the key at 3.
    if (place == lines.size() && (lines.empty() || sections.back() != wanted)) {
      lines.push_back("[" + wanted + "]");
      ends.push_back(newline);
      sections.push_back(wanted);
      place = lines.size();
    }
    // All three vectors take the insert at the same index, else lines, ends and sections would
    // fall out of step.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), line);
    ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(place), newline);
    sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(place), wanted);
  }
  std::string merged;
  for (std::size_t i = 0; i < lines.size(); ++i) merged += lines[i] + ends[i];
  return merged;
}

std::string SaveSettings(const std::string& path, const WindowSettings& settings,
                         const SettingsFile& file, const SettingsChanges& changed) {
  // Checked first, so a refused save does not even make the folder.
  if (!file.writable) return Quoted(path) + " could not be read and is left as it was";
  const std::filesystem::path target(path);
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return "cannot make " + Quoted(target.parent_path().string()) + ": " + error.message();
  // A new file starts with a word on what it is, then holds what the player changed.
  const std::string text = MergeSettings(
      file.text.empty() ? "# BotLab remembers the window here; written when the game ends.\n"
                        : file.text,
      settings, changed);
  return WriteFileWhole(path, text);
}
