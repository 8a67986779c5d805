// Every file the programs write is written whole or not at all: each writer on a full disk
// leaves the older file as it was and nothing beside it, and with room replaces it whole. The
// full disk is the process's own file size limit, which any user may lower: a write past it
// fails as on a full disk (the signal it would raise is ignored meanwhile).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/AtomicFile.h"
#include "hosts/Png.h"
#include "hosts/ToneLog.h"
#include "hosts/window/Settings.h"
#include "platform/Quoted.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

// While it lives, no file of the process may grow past `bytes`.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileWriterTest : public HeadlessTest {};

TEST_F(FileWriterTest, EachWriterOnAFullDiskLeavesTheOldFile) {
  struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;  // more than 1 KB each
  };
  const std::vector<std::uint8_t> picture(640 * 350 * 3, 0x55);
  const std::vector<Writer> writers = {
      {"text",
       [](const std::string& p) { return WriteFileWhole(p, std::string(9000, 'x')).empty(); }},
      {"PNG",
       [&](const std::string& p) {
         std::vector<std::uint8_t> noisy = picture;
         for (std::size_t i = 0; i < noisy.size(); ++i)
           noisy[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
         return WritePng(p, 640, 350, noisy);
       }},
      {"WAV", [](const std::string& p) { return WriteWav({}, 0, 1.0, p); }},
      {"settings",
       [](const std::string& p) {
         SettingsFile file;
         file.text = "# the player's notes\n" + std::string(6000, '#') + "\n";
         return SaveSettings(p, WindowSettings{}, file).empty();
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string dir = ScratchDir() + "/" + w.name;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/file";
    std::ofstream(path) << "the old file\n";
    {
      FullDisk full(1024);
      EXPECT_FALSE(w.write(path));
    }
    EXPECT_TRUE(ReadFile(path) == "the old file\n");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"file"});
    ASSERT_TRUE(w.write(path));
    EXPECT_GT(ReadFile(path).size(), 1024u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"file"});
  }
}

TEST_F(FileWriterTest, TheErrorNamesTheFileAndTheReason) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/big";
  {
    FullDisk full(100);
    EXPECT_EQ(WriteFileWhole(path, std::string(200, 'x')),
              "cannot write " + Quoted(path) + ": File too large");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(WriteFileWhole("", "x"), "cannot write a file without a name");
  EXPECT_EQ(WriteFileWhole(dir, "x"), "cannot write " + Quoted(dir) + ": it is a folder");
  EXPECT_EQ(WriteFileWhole(dir + "/no/such/folder/f", "x"),
            "cannot write " + Quoted(dir + "/no/such/folder/f") + ": No such file or directory");
  // A device is written straight through, never renamed over.
  EXPECT_EQ(WriteFileWhole("/dev/null", "x"), "");
  EXPECT_EQ(WriteFileWhole("/dev/full", "x"),
            "cannot write \"/dev/full\": No space left on device");
  // A hostile name reaches the message quoted: no escape byte, a short line.
  const std::string hostile = dir + "/\x1b[2J" + std::string(120 * 1024, 'n') + "/f";
  const std::string error = WriteFileWhole(hostile, "x");
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
  EXPECT_LT(error.size(), 300u) << error.size();
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(FileWriterTest, ReplacingKeepsTheModeAndFollowsALink) {
  const std::string dir = ScratchDir();
  const std::string real = dir + "/real", link = dir + "/link";
  std::ofstream(real) << "old";
  std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  std::filesystem::create_symlink("real", link);
  ASSERT_EQ(WriteFileWhole(link, "new"), "");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // A new file gets the usual permissions, not those of a private temporary.
  ASSERT_EQ(WriteFileWhole(dir + "/fresh", "x"), "");
  ASSERT_EQ(stat((dir + "/fresh").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & 0044, 0u);
}

TEST_F(FileWriterTest, KeepNeverReplacesAFileOfTheName) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/shot.png";
  ASSERT_EQ(WriteFileWhole(path, "first", AtomicFile::Mode::Keep), "");
  AtomicFile again(path, AtomicFile::Mode::Keep);
  EXPECT_FALSE(again.Write("second") && again.Commit());
  EXPECT_TRUE(again.Exists());
  EXPECT_EQ(ReadFile(path), "first");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"shot.png"});
}

// A file that appears under the name after the writer has looked and before it gives its
// file the name (another program saving at the same moment): the commit refuses, whatever
// now holds the name stays as it was, and no temporary is left behind.
TEST_F(FileWriterTest, KeepNeverReplacesAFileThatAppearsWhileWriting) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path, const std::string& dir)> appear;
    std::vector<std::string> names;  // the folder afterwards
  };
  const std::vector<Case> cases = {
      {"a file",
       [](const std::string& path, const std::string&) { std::ofstream(path) << "theirs"; },
       {"shot.png"}},
      {"a link to a file",
       [](const std::string& path, const std::string& dir) {
         std::ofstream(dir + "/other") << "theirs";
         std::filesystem::create_symlink(dir + "/other", path);
       },
       {"other", "shot.png"}},
      {"a link to nothing",
       [](const std::string& path, const std::string& dir) {
         std::filesystem::create_symlink(dir + "/nothing", path);
       },
       {"shot.png"}},
      {"a folder",
       [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); },
       {"shot.png"}},
  };
  for (const Case& c : cases) {
    const std::string dir = ScratchDir() + "/" + c.name;
    std::filesystem::create_directory(dir);
    const std::string path = dir + "/shot.png";
    AtomicFile file(path, AtomicFile::Mode::Keep);
    ASSERT_TRUE(file.Write("ours")) << c.name;  // the name is free when the writer looks
    c.appear(path, dir);
    const auto before = std::filesystem::symlink_status(path).type();
    EXPECT_FALSE(file.Commit()) << c.name;
    EXPECT_TRUE(file.Exists()) << c.name;
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << c.name;
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(ReadFile(path), "theirs") << c.name;
    }
    EXPECT_EQ(Names(dir), c.names) << c.name;
  }
}

// Two windows closing together: each save is whole, the later one wins, nothing is torn.
TEST_F(FileWriterTest, SettingsSavedAtOnceNeverTear) {
  const std::string path = ScratchDir() + "/cfg/settings.ini";
  WindowSettings small, large;
  small.width = 320, small.height = 240;
  large.width = 1920, large.height = 1080, large.mute = true;
  for (int round = 0; round < 40; ++round) {
    std::string one, two;
    std::thread a([&] { one = SaveSettings(path, small); });
    std::thread b([&] { two = SaveSettings(path, large); });
    a.join();
    b.join();
    ASSERT_EQ(one, "");
    ASSERT_EQ(two, "");
    WindowSettings read;
    ASSERT_EQ(LoadSettings(path, read), "") << ReadFile(path);
    const bool isSmall = FormatSettings(read) == FormatSettings(small);
    const bool isLarge = FormatSettings(read) == FormatSettings(large);
    ASSERT_TRUE(isSmall || isLarge) << ReadFile(path);
  }
  EXPECT_EQ(Names(ScratchDir() + "/cfg"), std::vector<std::string>{"settings.ini"});
}

// A save killed while it writes leaves its temporary, named by the process that wrote it; the
// next save of the file removes it, and only it: a temporary a live process writes, another
// file's and names of any other form stay.
TEST_F(FileWriterTest, TheNextSaveRemovesTheTemporaryOfAKilledOne) {
  const std::string dir = ScratchDir() + "/cfg";
  const std::string path = dir + "/settings.ini";
  std::filesystem::create_directories(dir);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // More than the writer's buffer, so that the temporary is there, then killed at once.
    AtomicFile file(path);
    file.Write(std::string(256 * 1024, 'x'));
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::vector<std::string> left = Names(dir);
  ASSERT_EQ(left.size(), 1u);
  const std::string dead = "settings.ini.tmp-" + std::to_string(child) + "-";
  EXPECT_EQ(left[0].rfind(dead, 0), 0u) << left[0];

  // Beside it: the temporaries of live writers (this process), of another file, of no form.
  const std::string live = "settings.ini.tmp-" + std::to_string(getpid()) + "-abcdef";
  const std::vector<std::string> kept = {
      live,
      "other.ini.tmp-" + std::to_string(child) + "-abcdef",
      "settings.ini.tmp-12x-abcdef",
      "settings.ini.tmp--abcdef",
      "settings.ini.tmp-" + std::to_string(child) + "-abc",
      "settings.ini.AbC123",
  };
  for (const std::string& name : kept) std::ofstream(dir + "/" + name) << "x";
  ASSERT_EQ(SaveSettings(path, WindowSettings{}), "");
  std::vector<std::string> expected = kept;
  expected.push_back("settings.ini");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir), expected);
}

}  // namespace
