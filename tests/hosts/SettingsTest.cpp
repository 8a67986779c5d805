// The window's remembered settings: what a file holds is used where it can be, a file that
// cannot be read or understood leaves the defaults with one warning, and a saved file reads
// back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/Settings.h"
#include "support/Headless.h"

namespace {

class SettingsTest : public HeadlessTest {};

struct ParseCase {
  const char* name;
  std::string text;
  WindowSettings expected;
  bool warns;
};

WindowSettings Make(int w, int h, int x, int y, bool fullscreen, bool mute) {
  WindowSettings s;
  s.width = w, s.height = h, s.x = x, s.y = y, s.fullscreen = fullscreen, s.mute = mute;
  return s;
}

TEST(SettingsParseTest, UsesWhatItCanAndWarnsOnce) {
  const WindowSettings d;
  const int none = WindowSettings::kNoPosition;
  const std::vector<ParseCase> cases = {
      {"empty", "", d, false},
      {"comments and blanks", "# a\n; b\n\n   \n", d, false},
      {"whole",
       "[window]\nwidth = 1280\nheight=960\nx = -20\ny = 40\nfullscreen = yes\n[sound]\nmute = "
       "true\n",
       Make(1280, 960, -20, 40, true, true), false},
      {"windows line ends", "[window]\r\nwidth = 800\r\nheight = 600\r\n",
       Make(800, 600, none, none, false, false), false},
      {"unknown keys and sections", "[window]\ncolour = red\n[joystick]\nwidth = 5\n", d, false},
      {"key outside its section", "width = 1024\n", d, false},
      {"smallest", "[window]\nwidth = 320\nheight = 240\n",
       Make(320, 240, none, none, false, false), false},
      {"too narrow", "[window]\nwidth = 319\nheight = 600\n",
       Make(960, 600, none, none, false, false), true},
      {"too tall", "[window]\nheight = 16385\n", d, true},
      {"negative size", "[window]\nwidth = -960\n", d, true},
      {"not a number", "[window]\nwidth = wide\n", d, true},
      {"number and junk", "[window]\nwidth = 960px\n", d, true},
      {"huge number", "[window]\nx = 99999999999999\n", d, true},
      {"position far off", "[window]\nx = 70000\ny = 10\n", Make(960, 720, none, 10, false, false),
       true},
      {"bad switch", "[sound]\nmute = maybe\n", d, true},
      {"empty value", "[window]\nfullscreen =\n", d, true},
      {"no equals sign", "[window]\nwidth 1280\nheight = 1000\n",
       Make(960, 1000, none, none, false, false), true},
      // The keys after a broken header belong to no section the window knows.
      {"broken section", "[window\nwidth = 1280\n", d, true},
      {"binary",
       std::string("\x7f"
                   "ELF\x01\x02\0\0garbage",
                   15),
       d, true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSettings s;
    const std::string warning = ParseSettings(c.text, s);
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.x, c.expected.x);
    EXPECT_EQ(s.y, c.expected.y);
    EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(s.mute, c.expected.mute);
  }
}

TEST(SettingsParseTest, PathFollowsTheConfigurationFolder) {
  EXPECT_EQ(SettingsPath("/x/cfg", "/home/p"), "/x/cfg/botlab/settings.ini");
  EXPECT_EQ(SettingsPath(nullptr, "/home/p"), "/home/p/.config/botlab/settings.ini");
  EXPECT_EQ(SettingsPath("", "/home/p"), "/home/p/.config/botlab/settings.ini");
  EXPECT_EQ(SettingsPath("relative", "/home/p"), "/home/p/.config/botlab/settings.ini");
  EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
  EXPECT_EQ(SettingsPath(nullptr, ""), "");
}

TEST_F(SettingsTest, FilesMissingUnreadableAndSaved) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/cfg/botlab/settings.ini";
  WindowSettings s;
  // The first run: one line naming the file, the defaults kept.
  EXPECT_EQ(LoadSettings(path, s), path + " does not exist yet");
  EXPECT_EQ(s.width, WindowSettings().width);

  std::filesystem::create_directories(dir + "/folder.ini");
  EXPECT_NE(LoadSettings(dir + "/folder.ini", s), "");

  const WindowSettings saved = Make(1024, 768, 5, 6, true, true);
  ASSERT_EQ(SaveSettings(path, saved), "");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  WindowSettings read;
  EXPECT_EQ(LoadSettings(path, read), "");
  EXPECT_EQ(FormatSettings(read), FormatSettings(saved));

  // A file with a fault keeps its good values and names the file in its one warning.
  std::ofstream(path) << "[window]\nwidth = 2000\nheight = tall\n";
  WindowSettings partly;
  const std::string warning = LoadSettings(path, partly);
  EXPECT_NE(warning.find(path), std::string::npos);
  EXPECT_NE(warning.find("line 3"), std::string::npos);
  EXPECT_EQ(partly.width, 2000);
  EXPECT_EQ(partly.height, WindowSettings().height);

  // A folder in the way of the file's folder: the error is told, nothing thrown.
  std::ofstream(dir + "/blocked") << "x";
  EXPECT_NE(SaveSettings(dir + "/blocked/botlab/settings.ini", saved), "");
}

}  // namespace
