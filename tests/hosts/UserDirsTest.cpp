// The pictures folder: the environment, then user-dirs.dirs, then home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/window/UserDirs.h"

namespace {

// Checks how the pictures folder is chosen, first from text alone and then against real folders.
// PicturesFromUserDirs takes a path out of the file's text, and PicturesFolder weighs that against
// the environment's value and what exists on disk. Environment values come in as arguments, so the
// process's own environment is left alone. The second test changes one temporary home step by
// step, so its checks depend on their order.
TEST(UserDirsTest, ReadsThePicturesLine) {
  // $HOME is replaced only as a whole name, so $HOMEBOY gives nothing, and a command substitution
  // is refused, not run.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/shots\"\r\n", "/srv/shots"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      // The last line counts, as when a shell reads the file.
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
      {"XDG_PICTURES_DIR=\"$HOMEBOY/x\"\n", ""},
      {"XDG_PICTURES_DIR=relative\n", ""},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"XDG_PICTURES_DIR=\"$(rm -rf x)\"\n", ""},
      {"XDG_PICTURES_DIR=\"\"\n", ""},
      {"#XDG_PICTURES_DIR=\"/c\"\n", ""},
      {"", ""},
  };
  for (const auto& [text, folder] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PicturesFromUserDirs(text, "/home/ann"), folder);
  }
  // With an empty home, plain replacement would give /P at the root; the answer must be empty
  // instead.
  EXPECT_EQ(PicturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), "");
}

TEST(UserDirsTest, ChoosesTheFolderThatExists) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("botlab-userdirs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(home / "Pictures");
  const std::string h = home.string();
  { std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"; }
  EXPECT_EQ(PicturesFolder(nullptr, nullptr, h.c_str()), h + "/Pictures");
  // The environment wins when it names a folder, and is passed over when it does not.
  EXPECT_EQ(PicturesFolder(h.c_str(), nullptr, h.c_str()), h);
  EXPECT_EQ(PicturesFolder("/no/such/folder", nullptr, h.c_str()), h + "/Pictures");
  EXPECT_EQ(PicturesFolder("relative", nullptr, h.c_str()), h + "/Pictures");
  // A folder named but missing is made, a whole missing path of it too; one that cannot be
  // made (a file stands in its way) leaves home.
  std::filesystem::remove(home / "Pictures");
  EXPECT_EQ(PicturesFolder(nullptr, nullptr, h.c_str()), h + "/Pictures");
  EXPECT_TRUE(std::filesystem::is_directory(home / "Pictures"));
  { std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/a/b\"\n"; }
  EXPECT_EQ(PicturesFolder(nullptr, nullptr, h.c_str()), h + "/a/b");
  { std::ofstream(home / "file") << "x"; }
  { std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/file/x\"\n"; }
  EXPECT_EQ(PicturesFolder(nullptr, nullptr, h.c_str()), h);
  // XDG_CONFIG_HOME moves the file.
  std::filesystem::create_directories(home / "cfg");
  std::filesystem::create_directories(home / "Shots");
  { std::ofstream(home / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Shots\"\n"; }
  EXPECT_EQ(PicturesFolder(nullptr, (h + "/cfg").c_str(), h.c_str()), h + "/Shots");
  EXPECT_EQ(PicturesFolder(nullptr, nullptr, nullptr), ".");
  std::filesystem::remove_all(home);
}

}  // namespace
