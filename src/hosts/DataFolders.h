// Where the programs look for BOTLAB.DAT and BOTLAB.DWG when no folder is named: the current
// folder, then the program's own folder, then the folder the installation put them in.
#pragma once

#include <string>
#include <vector>

// The folders to search, in order, without repeats; `programDir` or `installedDir` may be "".
std::vector<std::string> DataFolderSearch(const std::string& programDir,
                                          const std::string& installedDir);
// The first of `folders` that holds BOTLAB.DAT, "" when none does.
std::string FolderWithData(const std::vector<std::string>& folders);
// The folder of the running program (from /proc/self/exe), "" when it cannot be told.
std::string ProgramFolder();
