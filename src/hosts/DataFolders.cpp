/*
 * Builds the ordered list of folders to search and picks the first that holds the game's data.
 * File system errors are taken as "no" through error codes instead of being thrown.
 */
#include "hosts/DataFolders.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> DataFolderSearch(const std::string& programDir,
                                          const std::string& installedDir) {
  std::vector<std::string> folders = {"."};
  std::error_code error;
  const auto here = std::filesystem::current_path(error);
  for (const std::string& folder : {programDir, installedDir}) {
    if (folder.empty()) continue;
    // The program's folder is often the current one (build/botlab-sim run from build/).
    const bool same = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
      std::error_code e;
      // Comparing the names first catches equal spellings even of a missing folder, for which
      // equivalent() gives false. Such a folder stays in the list and FolderWithData passes over
      // it.
      return f == folder ||
             std::filesystem::equivalent(f == "." ? here : std::filesystem::path(f), folder, e);
    });
    if (!same) folders.push_back(folder);
  }
  return folders;
}

std::string FolderWithData(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::error_code error;
    // Only BOTLAB.DAT is looked for; BOTLAB.DWG is not checked.
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / "BOTLAB.DAT", error)) {
      return folder;
    }
  }
  return {};
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  return exe.parent_path().string();
}
