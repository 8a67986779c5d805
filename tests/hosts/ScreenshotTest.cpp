// The window's screenshots: each shot gets a name no file holds, and a file that holds the
// name, even one that appears while the shot is written, stays exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "hosts/window/Screenshot.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

const std::string kStamp = "20270104-212800";
const std::vector<std::uint8_t> kPicture = {0x89, 'P', 'N', 'G', 1, 2, 3};

// What another program leaves under name number `n`.
std::string Theirs(int n) { return "theirs " + std::to_string(n); }

struct ShotCase {
  const char* name;
  std::set<int> before;  // names (by number) a file holds before the shot
  std::set<int> during;  // names a file takes while the shot is written beside them
  bool picture;          // false: nothing to write
  int saved;             // the number of the name the note shows, 0 for none
  std::string refusal;   // SaveShot's refusal, "" when saved
  int tries;             // how often the picture was written beside a name
};

void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

std::set<int> AllNames() {
  std::set<int> all;
  for (int n = 1; n <= 99; ++n) all.insert(n);
  return all;
}

const std::vector<ShotCase> kShotCases = {
    {"FreeName", {}, {}, true, 1, "", 1},
    {"NameTaken", {1}, {}, true, 2, "", 1},
    {"NameTakenWhileWriting", {}, {1}, true, 2, "", 2},
    {"NextNameTakenWhileWriting", {1, 2}, {3}, true, 4, "", 2},
    {"EveryNameTakenWhileWriting", {}, AllNames(), true, 99, "File exists", 99},
    {"EveryNameTakenBefore", AllNames(), {}, true, 99, "a file of the name exists", 0},
    {"NoPicture", {}, {}, false, 0, "no picture to write", 0},
};

class Screenshot : public HeadlessTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Screenshot, TakesAFreeNameAndReplacesNothing) {
  const ShotCase& c = GetParam();
  const std::string folder = ScratchDir();
  auto path = [&folder](int n) { return folder + "/" + ShotName(kStamp, n); };
  for (int n : c.before) std::ofstream(path(n)) << Theirs(n);
  int tries = 0;
  const std::vector<std::uint8_t> picture = c.picture ? kPicture : std::vector<std::uint8_t>{};
  const SavedShot saved = SaveShot(folder, kStamp, picture, [&](const std::string& written) {
    ++tries;
    for (int n : c.during)
      if (written == path(n)) std::ofstream(written) << Theirs(n);
  });
  EXPECT_EQ(saved.name, c.saved > 0 ? ShotName(kStamp, c.saved) : "");
  EXPECT_EQ(saved.refusal, c.refusal);
  EXPECT_EQ(tries, c.tries);
  // The other programs' files as they left them, the shot in its own, and nothing else (no
  // temporary) in the folder.
  std::set<int> theirs = c.before;
  for (int n : c.during)
    if (n <= (c.saved > 0 ? c.saved : 0)) theirs.insert(n);
  std::vector<std::string> expected;
  for (int n : theirs) {
    expected.push_back(ShotName(kStamp, n));
    EXPECT_EQ(ReadFile(path(n)), Theirs(n)) << n;
  }
  if (c.refusal.empty()) {
    expected.push_back(ShotName(kStamp, c.saved));
    EXPECT_EQ(ReadFile(path(c.saved)), std::string(kPicture.begin(), kPicture.end()));
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Shots, Screenshot, ::testing::ValuesIn(kShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The names the note shows: the moment, and from the second try on the try's number.
TEST(ScreenshotFolder, NamesTellTheMomentAndTheTry) {
  EXPECT_EQ(ShotName(kStamp, 1), "botlab-20270104-212800.png");
  EXPECT_EQ(ShotName(kStamp, 2), "botlab-20270104-212800-2.png");
  EXPECT_EQ(ShotName(kStamp, 99), "botlab-20270104-212800-99.png");
}

// A folder that cannot be written is told at once, not tried again under the other names.
TEST(ScreenshotFolder, AMissingFolderIsRefusedAtTheFirstName) {
  int tries = 0;
  const SavedShot saved = SaveShot(::testing::TempDir() + "botlab-no-such-folder/inner", kStamp,
                                   kPicture, [&](const std::string&) { ++tries; });
  EXPECT_EQ(saved.name, ShotName(kStamp, 1));
  EXPECT_EQ(saved.refusal, "No such file or directory");
  EXPECT_EQ(tries, 0);
}

}  // namespace
