/*
 * Finds a folder for pictures by trying sources in turn. PicturesFolder checks the environment's
 * folder, then reads the file UserDirsPath names and has PicturesFromUserDirs pick the path out of
 * its text, then falls back to home and ".". IsFolder decides whether a candidate is taken.
 */
#include "hosts/window/UserDirs.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A relative path is refused even when it exists, and a failed look counts as no folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && path[0] == '/' && std::filesystem::is_directory(path, error);
}

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::string PicturesFromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream in(text);
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    line = Trim(line);
    // The key must start the line, so comments and "export" forms are passed over.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // Quotes, backslashes and backticks would need a shell to interpret them.
    if (value.find_first_of("\"\\`") != std::string::npos) continue;  // not a plain path
    // Size 5 is "$HOME" alone. "$HOMES/a" is not expanded and then fails the test for a leading
    // "/".
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') continue;
    // An unusable later line leaves the earlier find standing.
    found = value;
  }
  return found;
}

std::string UserDirsPath(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return (std::filesystem::path(xdgConfigHome) / "user-dirs.dirs").string();
  }
  if (home != nullptr && home[0] != '\0') {
    return (std::filesystem::path(home) / ".config" / "user-dirs.dirs").string();
  }
  return {};
}

std::string PicturesFolder(const char* environment, const char* xdgConfigHome, const char* home) {
  if (environment != nullptr && IsFolder(environment)) return environment;
  const std::string homeDir = home != nullptr ? home : "";
  if (const std::string path = UserDirsPath(xdgConfigHome, home); !path.empty()) {
    constexpr std::size_t kMaxBytes = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(kMaxBytes);
    // If the file did not open, gcount() is 0 and the empty text names no folder.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string text(bytes.data(), static_cast<std::size_t>(in.gcount()));
    // A folder named there but missing is made, as the desktop's own programs do.
    if (const std::string folder = PicturesFromUserDirs(text, homeDir); !folder.empty()) {
      std::error_code error;
      // The error is not looked at because IsFolder settles the outcome.
      std::filesystem::create_directories(folder, error);
      if (IsFolder(folder)) return folder;
    }
  }
  if (IsFolder(homeDir)) return homeDir;
  return ".";
}
