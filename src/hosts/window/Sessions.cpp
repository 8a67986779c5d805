// The window's folder of recent sessions.
#include "hosts/window/Sessions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// A relative or empty state path is passed over for the one under `home`; with neither usable the
// result is empty.
std::string SessionsFolder(const char* xdgStateHome, const char* home) {
  if (xdgStateHome != nullptr && xdgStateHome[0] == '/') {
    return (std::filesystem::path(xdgStateHome) / "botlab" / "sessions").string();
  }
  if (home != nullptr && home[0] != '\0') {
    return (std::filesystem::path(home) / ".local" / "state" / "botlab" / "sessions").string();
  }
  return {};
}

std::string ShownFolder(const std::string& folder, const char* home) {
  if (home == nullptr || home[0] == '\0') return folder;
  std::string prefix = home;
  // The closing slash keeps a home of /home/a from matching /home/ab/x. The home folder itself,
  // without a slash, is shown in full.
  if (prefix.back() != '/') prefix += '/';
  if (folder.rfind(prefix, 0) == 0) return "~/" + folder.substr(prefix.size());
  return folder;
}

// Zero-padded fields, largest unit first, let MakeRoomForSession sort by name instead of reading
// file times.
std::string SessionFileName(const std::tm& localTime) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  return std::string("botlab-") + stamp + ".rec";
}

bool IsSessionFileName(const std::string& name) {
  // botlab-YYYYMMDD-HHMMSS.rec, or with -N before ".rec" when two began in one second.
  if (name.size() < 26 || name.rfind("botlab-", 0) != 0 || name.substr(name.size() - 4) != ".rec" ||
      name[15] != '-') {
    return false;
  }
  for (std::size_t i = 7; i < name.size() - 4; ++i) {
    if (i != 15 && (name[i] < '0' || name[i] > '9') && name[i] != '-') return false;
  }
  return true;
}

// Deletes from the oldest until the new session fits both limits. A folder that cannot be opened
// yields no entries, so nothing is removed.
std::vector<std::string> MakeRoomForSession(const std::string& folder, std::uintmax_t newBytes) {
  struct Kept {
    std::string name;
    std::uintmax_t bytes;
  };
  std::vector<Kept> kept;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code sizeError;
    // Other files in the folder are neither counted nor deleted, so this test decides what may be
    // lost.
    if (!IsSessionFileName(name) || !entry.is_regular_file(sizeError)) continue;
    const std::uintmax_t bytes = entry.file_size(sizeError);
    // On failure file_size returns the largest value, which would wrap the total; 0 is counted
    // instead.
    kept.push_back({name, sizeError ? 0 : bytes});
  }
  // The names hold the moment each began, so they sort oldest first.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.name < b.name; });
  std::uintmax_t total = newBytes;
  for (const Kept& k : kept) total += k.bytes;
  std::vector<std::string> removed;
  std::size_t first = 0;
  // With `>=` one place stays free for the new file. If newBytes alone exceeds the byte limit,
  // every kept session goes.
  while (first < kept.size() && (kept.size() - first >= static_cast<std::size_t>(kKeptSessions) ||
                                 total > kKeptSessionBytes)) {
    std::error_code removeError;
    std::filesystem::remove(std::filesystem::path(folder) / kept[first].name, removeError);
    total -= kept[first].bytes;
    removed.push_back(kept[first].name);
    ++first;
  }
  return removed;
}
