// Saving the window's screenshots: a new file for every shot, named after the moment it was
// taken. A file of the name is never replaced, not even one that appears while the shot is
// being written; the shot takes the next free name instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SavedShot {
  std::string name;     // the file's own name, which the note shows
  std::string refusal;  // "" when saved, else why it was not
};

// The name of try `n` (1 to 99) for a shot taken at `stamp`: botlab-STAMP.png, then
// botlab-STAMP-2.png and so on.
std::string ShotName(const std::string& stamp, int n);

// Writes the PNG bytes into `folder` under the first of the shot's names that no file holds.
// `written` (for the tests) is called with the path once the picture is written beside it,
// just before it takes the name: a file that appears there then must survive.
SavedShot SaveShot(const std::string& folder, const std::string& stamp,
                   const std::vector<std::uint8_t>& png,
                   const std::function<void(const std::string& path)>& written = {});
