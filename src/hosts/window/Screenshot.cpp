#include "hosts/window/Screenshot.h"

#include <filesystem>

#include "hosts/AtomicFile.h"

std::string ShotName(const std::string& stamp, int n) {
  return "botlab-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
}

SavedShot SaveShot(const std::string& folder, const std::string& stamp,
                   const std::vector<std::uint8_t>& png,
                   const std::function<void(const std::string& path)>& written) {
  SavedShot shot{"", "no picture to write"};
  for (int n = 1; !png.empty() && n < 100; ++n) {
    shot.name = ShotName(stamp, n);
    const std::string path = (std::filesystem::path(folder) / shot.name).string();
    // Keep: the file is linked to its name, which fails rather than replace a file there.
    AtomicFile file(path, AtomicFile::Mode::Keep);
    const bool wrote = file.Write(png.data(), png.size());
    if (wrote && written) written(path);
    if (wrote && file.Commit()) {
      shot.refusal.clear();
      break;
    }
    shot.refusal = file.Reason();
    if (!file.Exists()) break;  // a name taken is tried again; any other failure is final
  }
  return shot;
}
