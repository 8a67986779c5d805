// The window's remembered settings: what a file holds is used where it can be, a file that
// cannot be read or understood leaves the defaults with one warning, and a saved file reads
// back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/window/Settings.h"
#include "platform/Quoted.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

// Settings are followed from text to values and back. ParseSettings and MergeSettings are run on
// strings from tables, while the tests on this fixture go through real files with LoadSettings and
// SaveSettings. A load fills the values and can also fill a SettingsFile, which tells a later save
// whether the file may be written, so the load has to come first. SettingsChanges marks the keys a
// save may write; values that differ without a mark stay out of the file.
class SettingsTest : public HeadlessTest {};

// Only whether there is a warning is stated here, not its words; expected holds the values after
// the parse, defaults included.
struct ParseCase {
  const char* name;
  std::string text;
  WindowSettings expected;
  bool warns;
};

// maximised keeps its default here; Maximised sets it on a copy, so the two can be nested in a
// table row.
WindowSettings Make(int w, int h, int x, int y, bool fullscreen, bool mute) {
  WindowSettings s;
  s.width = w, s.height = h, s.x = x, s.y = y, s.fullscreen = fullscreen, s.mute = mute;
  return s;
}
WindowSettings Maximised(WindowSettings s) {
  s.maximised = true;
  return s;
}

TEST(SettingsParseTest, UsesWhatItCanAndWarnsOnce) {
  const WindowSettings d;
  // Stands in x or y when no usable position was read. The two are independent: in "position far
  // off" x is refused and y is still 10.
  const int none = WindowSettings::kNoPosition;
  // A refused value leaves its own field at the default and the other lines still count: with
  // width 319 and height 600 the result is 960 by 600. Unknown keys and sections pass silently,
  // while a line that cannot be understood warns. The binary text is given its length, 15, because
  // it holds zero bytes that would otherwise end it early, and its literal is split so that the E
  // of "ELF" is not read as part of the hex escape.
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
      {"maximised", "[window]\nwidth = 800\nheight = 600\nmaximised = yes\n",
       Maximised(Make(800, 600, none, none, false, false)), false},
      {"bad maximised", "[window]\nmaximised = 1x\n", d, true},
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
    // New for each case, so a value set by one case cannot pass for a default in the next.
    WindowSettings s;
    const std::string warning = ParseSettings(c.text, s);
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
    // The warning has to stay on one line, whatever the text held.
    EXPECT_EQ(warning.find('\n'), std::string::npos);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_EQ(s.x, c.expected.x);
    EXPECT_EQ(s.y, c.expected.y);
    EXPECT_EQ(s.fullscreen, c.expected.fullscreen);
    EXPECT_EQ(s.mute, c.expected.mute);
    EXPECT_EQ(s.maximised, c.expected.maximised);
  }
}

TEST(SettingsParseTest, PathFollowsTheConfigurationFolder) {
  EXPECT_EQ(SettingsPath("/x/cfg", "/home/p"), "/x/cfg/botlab/settings.ini");
  EXPECT_EQ(SettingsPath(nullptr, "/home/p"), "/home/p/.config/botlab/settings.ini");
  EXPECT_EQ(SettingsPath("", "/home/p"), "/home/p/.config/botlab/settings.ini");
  // A relative configuration folder counts as none, just as a null or empty one does, and the home
  // is used instead.
  EXPECT_EQ(SettingsPath("relative", "/home/p"), "/home/p/.config/botlab/settings.ini");
  EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
  EXPECT_EQ(SettingsPath(nullptr, ""), "");
}

TEST_F(SettingsTest, FilesMissingUnreadableAndSaved) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/cfg/botlab/settings.ini";
  WindowSettings s;
  // The first run: the defaults kept, and nothing to warn of.
  EXPECT_EQ(LoadSettings(path, s), "");
  EXPECT_EQ(s.width, WindowSettings().width);

  // Unlike a missing file, a folder at the path is something that exists and cannot be read, so it
  // does warn.
  std::filesystem::create_directories(dir + "/folder.ini");
  EXPECT_NE(LoadSettings(dir + "/folder.ini", s), "");

  const WindowSettings saved = Make(1024, 768, 5, 6, true, true);
  // Neither cfg nor botlab exists in the scratch folder yet; the save has to make both.
  ASSERT_EQ(SaveSettings(path, saved), "");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  WindowSettings read;
  EXPECT_EQ(LoadSettings(path, read), "");
  // Comparing the formatted text covers what a save writes in one step, without naming the fields.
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
  // "blocked" is a plain file, so no botlab folder can be made beneath it.
  EXPECT_NE(SaveSettings(dir + "/blocked/botlab/settings.ini", saved), "");
}

// Writing back: only the changed keys' lines change; what the game does not know stays.
TEST(SettingsMergeTest, WritesOnlyTheChangesAndKeepsEverythingElse) {
  // These values differ from those in the texts below, so a key written without its mark would
  // show in the result.
  WindowSettings s = Maximised(Make(1280, 960, 10, 20, true, true));
  // A default SettingsChanges marks nothing. The size mark stands for width and height together.
  SettingsChanges size, mute, maximised, none, all = SettingsChanges::All();
  maximised.maximised = true;
  size.size = true;
  mute.mute = true;
  struct Case {
    const char* name;
    std::string text;
    SettingsChanges changed;
    std::string expected;
  };
  // Holds one of each thing a merge meets: a comment, a known key with a note behind it, an
  // unknown key and a foreign section. The note "; narrow" goes when its line is rewritten.
  const std::string own =
      "# mine\n[window]\nwidth = 800 ; narrow\ncolour = red\n[joystick]\nport = 2\n";
  const std::vector<Case> cases = {
      {"nothing changed", own, none, own},
      {"the size, in place; height added at the end of its section", own, size,
       "# mine\n[window]\nwidth = 1280\ncolour = red\nheight = 960\n[joystick]\nport = 2\n"},
      {"the mute switch: a new section at the end", own, mute, own + "[sound]\nmute = yes\n"},
      {"windows line ends kept", "[window]\r\nwidth = 800\r\n", size,
       "[window]\r\nwidth = 1280\r\nheight = 960\r\n"},
      {"no line end at the end", "[sound]\nmute = no", mute, "[sound]\nmute = yes\n"},
      {"a key outside its section is not the window's", "width = 5\n", size,
       "width = 5\n[window]\nwidth = 1280\nheight = 960\n"},
      {"a line the parser refused is rewritten when its key changes",
       "[window]\nwidth = wide\nnonsense line\n", size,
       "[window]\nwidth = 1280\nnonsense line\nheight = 960\n"},
      {"an empty file", "", all,
       "[window]\nwidth = 1280\nheight = 960\nx = 10\ny = 20\nfullscreen = yes\nmaximised = yes\n"
       "[sound]\nmute = yes\n"},
      {"maximised: the switch alone, the size before it kept", own, maximised,
       own.substr(0, own.find("[joystick]")) + "maximised = yes\n[joystick]\nport = 2\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeSettings(c.text, s, c.changed), c.expected) << c.name;
  }
}

TEST_F(SettingsTest, ReadsWithinABoundAndLeavesWhatItCannotReadAlone) {
  const std::string dir = ScratchDir();
  WindowSettings s;
  SettingsFile file;
  // Longer than the bound: not read, and never written over.
  const std::string big = dir + "/big.ini";
  // The width stands at the very start, so reading just the first part of the file would show as
  // 1000 instead of the default.
  const std::string bigText = "[window]\nwidth = 1000\n" + std::string(kSettingsMaxBytes, '#');
  std::ofstream(big) << bigText;
  EXPECT_EQ(
      LoadSettings(big, s, &file),
      Quoted(big) + " is longer than " + std::to_string(kSettingsMaxBytes) + " bytes; not read");
  EXPECT_EQ(s.width, WindowSettings().width);
  EXPECT_FALSE(file.writable);
  // The save goes by what the load noted in file, and the read after it proves that not a byte
  // changed.
  EXPECT_NE(SaveSettings(big, s, file), "");
  EXPECT_EQ(ReadFile(big), bigText);
  // Just within it: read.
  const std::string head = "[window]\nwidth = 1000\n";
  // The filler after the header is one long comment line, so a file of exactly the bound loads
  // without a warning.
  std::ofstream(big, std::ios::trunc) << head << std::string(kSettingsMaxBytes - head.size(), '#');
  EXPECT_EQ(std::filesystem::file_size(big), kSettingsMaxBytes);
  EXPECT_EQ(LoadSettings(big, s, &file), "");
  EXPECT_EQ(s.width, 1000);
  EXPECT_TRUE(file.writable);
  // A folder where the file should be is no file, and stays.
  std::filesystem::create_directories(dir + "/folder.ini");
  EXPECT_NE(LoadSettings(dir + "/folder.ini", s, &file), "");
  // The load before this one had set writable to true, so each load has to set it anew.
  EXPECT_FALSE(file.writable);
  // A huge line gives a short warning, its bytes quoted.
  const std::string line = dir + "/line.ini";
  std::ofstream(line) << "[window]\n\x1b[31m" << std::string(60000, 'w') << "\n";
  const std::string warning = LoadSettings(line, s, &file);
  EXPECT_LT(warning.size(), 300u) << warning;
  // The escape byte appears as the four characters \x1B, and the line is cut short after some of
  // its 60000 letters.
  EXPECT_NE(warning.find("line 2: \"\\x1B[31mwww"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\x1b'), std::string::npos);
  // A line that is not understood does not block saving; a file that could not be read does.
  EXPECT_TRUE(file.writable);
}

// A run that started with one-off options and changed nothing else writes nothing of them.
TEST_F(SettingsTest, AFirstFileHoldsOnlyWhatThePlayerChanged) {
  const std::string path = ScratchDir() + "/cfg/settings.ini";
  WindowSettings s;
  SettingsFile file;
  // There is no file yet, hence nothing to protect, and the load leaves it writable.
  LoadSettings(path, s, &file);
  EXPECT_TRUE(file.writable);
  s.mute = true;                      // --mute
  s.width = 16384, s.height = 16384;  // --window
  SettingsChanges changed;
  // Only this mark lets a value into the file; the mute switch and the size above differ from the
  // defaults but carry none.
  changed.fullscreen = true;  // F11
  s.fullscreen = true;
  ASSERT_EQ(SaveSettings(path, s, file, changed), "");
  WindowSettings read;
  EXPECT_EQ(LoadSettings(path, read), "");
  EXPECT_TRUE(read.fullscreen);
  EXPECT_FALSE(read.mute);
  EXPECT_EQ(read.width, WindowSettings().width);
  // Reading back false would also fit a written "mute = no", so the text itself is searched for
  // the key.
  EXPECT_EQ(ReadFile(path).find("mute"), std::string::npos);
}

}  // namespace
