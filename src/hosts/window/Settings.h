// What the window remembers between runs: its size, position, whether it was maximised or
// full screen, and the mute switch, in an INI file under the user's configuration folder.
//
// Only what the player changed in the window (F2, F11, moving or resizing it) is written
// back, never what a command-line option chose for one run. The file is written back around
// the changes: comments, blank lines, unknown keys and sections (from a later version, or the
// player's own) stay as they were, and a file that could not be read is never written.
#pragma once

#include <cstddef>
#include <string>

struct WindowSettings {
  static constexpr int kNoPosition = -100000;
  int width = 960;
  int height = 720;
  int x = kNoPosition;  // kNoPosition: let the window system place it
  int y = kNoPosition;
  bool fullscreen = false;
  // Maximised: width, height, x and y are the frame it had before, which a restore gives back.
  bool maximised = false;
  bool mute = false;
};

// Which settings the player changed during the run.
struct SettingsChanges {
  bool size = false;
  bool position = false;
  bool fullscreen = false;
  bool mute = false;
  bool maximised = false;
  bool Any() const { return size || position || fullscreen || mute || maximised; }
  static SettingsChanges All() { return {true, true, true, true, true}; }
};

// The file as it was read, kept to be written back around the changes.
struct SettingsFile {
  std::string text;      // "" for a file that does not exist yet
  bool writable = true;  // false: it is there but could not be read, and is left alone
};

// All of a settings file that is read; a longer one is not read at all.
constexpr std::size_t kSettingsMaxBytes = 64 * 1024;

// Reads the text of a settings file over `settings`: values that are missing or cannot be
// used keep what `settings` held. Returns "" when every line was understood, or one line
// naming the first that was not (a line that is no "key = value", a value out of range).
// Unknown keys and sections are skipped silently, for files of later versions.
std::string ParseSettings(const std::string& text, WindowSettings& settings);
// A whole new file holding every setting.
std::string FormatSettings(const WindowSettings& settings);
// `text` with the changed settings put in: a line of a changed key is rewritten in place
// (its line end kept), a changed key the text lacks is added at the end of its section (the
// section added at the end when missing); every other line is kept byte for byte.
std::string MergeSettings(const std::string& text, const WindowSettings& settings,
                          const SettingsChanges& changed);

// $XDG_CONFIG_HOME/botlab/settings.ini, or ~/.config/botlab/settings.ini when that is unset
// or not absolute; "" when neither is known. The arguments are the two variables (or null).
std::string SettingsPath(const char* xdgConfigHome, const char* home);
// Reads at most kSettingsMaxBytes of the file. A missing file (the first run: the file is
// written when the game ends) leaves the defaults and is no trouble (""); any other trouble
// leaves them too and is returned as one line of warning, the path quoted. `file`, when given,
// receives the text and whether it may be written.
std::string LoadSettings(const std::string& path, WindowSettings& settings,
                         SettingsFile* file = nullptr);
// Writes the changed settings into the file read before (making its folder), whole or not at
// all; "" or the error. A file that could not be read is left as it was (and said so).
std::string SaveSettings(const std::string& path, const WindowSettings& settings,
                         const SettingsFile& file = {},
                         const SettingsChanges& changed = SettingsChanges::All());
