// The user's pictures folder as the desktop names it: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of ~/.config/user-dirs.dirs (written by xdg-user-dirs), else home.
#pragma once

#include <string>

// The folder the XDG_PICTURES_DIR line of a user-dirs.dirs text names ("$HOME/Pictures" or
// an absolute path, in double quotes), "" when there is no usable line. The last such line
// counts, as when the file is sourced by a shell.
std::string PicturesFromUserDirs(const std::string& text, const std::string& home);

// $XDG_CONFIG_HOME/user-dirs.dirs, or ~/.config/user-dirs.dirs; "" when neither is known.
std::string UserDirsPath(const char* xdgConfigHome, const char* home);

// Where screenshots go: `environment` ($XDG_PICTURES_DIR) when it is an absolute folder,
// else the folder user-dirs.dirs names (made when it is missing), else home when that
// cannot be made, else ".". Reads at most 64 KB of user-dirs.dirs.
std::string PicturesFolder(const char* environment, const char* xdgConfigHome, const char* home);
