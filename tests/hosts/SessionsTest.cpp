// The window's folder of recent sessions: where it is, the names of its files, and the oldest
// removed first so that ten at most stay within their bound, nothing else in the folder
// touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/window/Sessions.h"

namespace {

// Path and name functions are checked on literal arguments, and MakeRoomForSession on real files
// in a temporary folder. The fixture gives each of its tests a new folder and removes it
// afterwards. Make fills the folder, and the tests compare the list of removed names with what
// Left still finds on disk. The age of a session comes from the date in its name, so Nth builds
// names whose order is their age.
TEST(SessionsTest, FolderFollowsTheStateHomeElseTheHome) {
  EXPECT_EQ(SessionsFolder("/s", "/home/p"), "/s/botlab/sessions");
  EXPECT_EQ(SessionsFolder("relative", "/home/p"), "/home/p/.local/state/botlab/sessions");
  EXPECT_EQ(SessionsFolder(nullptr, "/home/p"), "/home/p/.local/state/botlab/sessions");
  EXPECT_EQ(SessionsFolder("", ""), "");
  EXPECT_EQ(SessionsFolder(nullptr, nullptr), "");
  EXPECT_EQ(ShownFolder("/home/p/.local/state/botlab/sessions/x.rec", "/home/p"),
            "~/.local/state/botlab/sessions/x.rec");
  // "/home/pat" starts with the letters of "/home/p" but is another folder, so the home has to
  // match up to a slash before "~" replaces it.
  EXPECT_EQ(ShownFolder("/home/pat/x.rec", "/home/p"), "/home/pat/x.rec");
  EXPECT_EQ(ShownFolder("/s/x.rec", nullptr), "/s/x.rec");
}

TEST(SessionsTest, NamesHoldTheMomentASessionBegan) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 127 and 0 come out as 2027 and 01.
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  EXPECT_EQ(SessionFileName(t), "botlab-20270104-090507.rec");
  for (const char* name : {"botlab-20270104-090507.rec", "botlab-20270104-090507-2.rec"}) {
    EXPECT_TRUE(IsSessionFileName(name)) << name;
  }
  // Each name breaks the form in one place: the ending, the start, the length of the date, the
  // dash before the time, a letter among the digits.
  for (const char* name : {"botlab-20270104-090507.png", "notes.rec", "botlab-2027.rec",
                           "botlab-20270104x090507.rec", "botlab-2027010a-090507.rec"}) {
    EXPECT_FALSE(IsSessionFileName(name)) << name;
  }
}

class MakeRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "botlab-sessions-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so folder_ can be set only after it.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Make(const std::string& name, std::size_t bytes) {
    std::ofstream(std::filesystem::path(folder_) / name, std::ios::binary)
        << std::string(bytes, 'x');
  }
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      names.push_back(e.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The day is padded to two digits, as "10" would otherwise sort before "9"; Nth(3) is
  // "botlab-20270103-120000.rec".
  static std::string Nth(int n) {
    return "botlab-202701" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "-120000.rec";
  }
  std::string folder_;
};

TEST_F(MakeRoomTest, KeepsNineOfTheNewestForTheTenth) {
  for (int n = 12; n >= 1; --n) Make(Nth(n), 100);  // made out of order on purpose
  Make("notes.txt", 100);
  Make("botlab-20270101-120000.png", 100);
  // Twelve sessions less the nine that may stay makes three to remove. The text file and the
  // picture count for nothing, though the picture bears the oldest date.
  const std::vector<std::string> removed = MakeRoomForSession(folder_, 100);
  EXPECT_EQ(removed, (std::vector<std::string>{Nth(1), Nth(2), Nth(3)}));
  std::vector<std::string> expected = {"botlab-20270101-120000.png"};
  for (int n = 4; n <= 12; ++n) expected.push_back(Nth(n));
  expected.push_back("notes.txt");
  EXPECT_EQ(Left(), expected);
  // With room already made nothing more goes.
  EXPECT_TRUE(MakeRoomForSession(folder_, 100).empty());
}

TEST_F(MakeRoomTest, LargeSessionsGoOldestFirstUntilTheNewOneFits) {
  const std::size_t big = static_cast<std::size_t>(kKeptSessionBytes / 4);
  for (int n = 1; n <= 4; ++n) Make(Nth(n), big);
  // Four files are well within the count, so only the bytes decide. Four quarters and an eighth
  // are too much; without the oldest it is three quarters and an eighth, which fits.
  const std::vector<std::string> removed = MakeRoomForSession(folder_, big / 2);
  EXPECT_EQ(removed, (std::vector<std::string>{Nth(1)}));
  EXPECT_EQ(Left(), (std::vector<std::string>{Nth(2), Nth(3), Nth(4)}));
}

TEST_F(MakeRoomTest, AnEmptyOrMissingFolderIsNoFault) {
  EXPECT_TRUE(MakeRoomForSession(folder_, 0).empty());
  EXPECT_TRUE(MakeRoomForSession(folder_ + "/none", 0).empty());
}

}  // namespace
