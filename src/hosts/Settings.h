// What the window remembers between runs: its size, position, full screen and the mute
// switch, in an INI file under the user's configuration folder.
#pragma once

#include <string>

struct WindowSettings {
  static constexpr int kNoPosition = -100000;
  int width = 960;
  int height = 720;
  int x = kNoPosition;  // kNoPosition: let the window system place it
  int y = kNoPosition;
  bool fullscreen = false;
  bool mute = false;
};

// Reads the text of a settings file over `settings`: values that are missing or cannot be
// used keep what `settings` held. Returns "" when every line was understood, or one line
// naming the first that was not (a line that is no "key = value", a value out of range).
// Unknown keys and sections are skipped silently, for files of later versions.
std::string ParseSettings(const std::string& text, WindowSettings& settings);
std::string FormatSettings(const WindowSettings& settings);

// $XDG_CONFIG_HOME/botlab/settings.ini, or ~/.config/botlab/settings.ini when that is unset
// or not absolute; "" when neither is known. The arguments are the two variables (or null).
std::string SettingsPath(const char* xdgConfigHome, const char* home);
// Reads the file; a missing file (the first run: the file is written when the game ends),
// like any other trouble, leaves the defaults and is returned as one line of warning.
std::string LoadSettings(const std::string& path, WindowSettings& settings);
// Writes the file (making its folder), replacing the old one whole; "" or the error.
std::string SaveSettings(const std::string& path, const WindowSettings& settings);
