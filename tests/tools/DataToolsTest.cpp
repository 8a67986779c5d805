// The data tools as the build runs them: every source read within its bound and refused in
// one quoted line otherwise (a device, a runaway file, a missing one), and the icon drawn
// from the player's sprite at each size the build installs.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/Png.h"
#include "platform/Ega.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

constexpr std::size_t kBound = 1024 * 1024;

class DataToolsTest : public HeadlessTest {
 protected:
  // Runs `command` in the scratch folder with the build's tools on the path; its exit code,
  // its standard error in `errors`.
  int Run(const std::string& command, std::string& errors) {
    const std::string errPath = ScratchDir() + "/stderr.txt";
    const std::string line = "cd " + Quote(ScratchDir()) +
                             " && PATH=" + Quote(std::string(BOTLAB_BUILD_DIR)) + ":\"$PATH\" " +
                             command + " 2>" + Quote(errPath) + " >/dev/null";
    const int status = std::system(line.c_str());
    errors = ReadFile(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A copy of a source of data/ in the scratch folder, padded with a comment to `bytes`.
  void Padded(const std::string& source, const std::string& name, std::size_t bytes) {
    std::string text = ReadFile(std::string(BOTLAB_SOURCE_DIR) + "/data/" + source);
    ASSERT_LT(text.size() + 2, bytes);
    text += "#" + std::string(bytes - text.size() - 2, 'x') + "\n";
    std::ofstream(ScratchDir() + "/" + name, std::ios::binary) << text;
  }
};

std::string Data(const std::string& name) {
  return Quote(std::string(BOTLAB_SOURCE_DIR) + "/data/" + name);
}

}  // namespace

TEST_F(DataToolsTest, SourcesOutsideTheBoundAreRefusedInOneQuotedLine) {
  // A file one byte over the bound, sparse so that it costs no disk.
  std::filesystem::resize_file(
      (std::ofstream(ScratchDir() + "/big.txt"), ScratchDir() + "/big.txt"), kBound + 1);
  const std::string map = Data("map.txt"), palettes = Data("palettes.txt");
  const std::string picture = Data("picture.txt");
  const std::string tooBig = "\"big.txt\" is larger than 1048576 bytes";
  const std::string device = "cannot read \"/dev/zero\": not a regular file";
  const std::string missing = "cannot read \"no\\x1B[31mfile\": no such file";
  struct Case {
    std::string command, message;
  } cases[] = {
      {"mkdat /dev/zero " + palettes + " out", "mkdat: " + device},
      {"mkdat " + map + " /dev/zero out", "mkdat: " + device},
      {"mkdat big.txt " + palettes + " out", "mkdat: " + tooBig},
      {"mkdat " + map + " big.txt out", "mkdat: " + tooBig},
      {"mkdat " + map + " \"$(printf 'no\\033[31mfile')\" out", "mkdat: " + missing},
      {"mkdwg /dev/zero out", "mkdwg: " + device},
      {"mkdwg big.txt out", "mkdwg: " + tooBig},
      {"mkdwg . out", "mkdwg: cannot read \".\": not a regular file"},
      {"mkicon /dev/zero " + palettes + " 53 2 69 22 64 out", "mkicon: " + device},
      {"mkicon " + picture + " big.txt 53 2 69 22 64 out", "mkicon: " + tooBig},
      {"mkicon " + picture + " " + palettes + " 53 2 70 22 64 out",
       "mkicon: the sprite 53,2 - 70,22 is no rectangle inside the 70 x 101 picture"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(Run(c.command, errors), 1) << c.command;
    EXPECT_EQ(errors, c.message + "\n") << c.command;
    EXPECT_FALSE(std::filesystem::exists(ScratchDir() + "/out")) << c.command;
  }
}

TEST_F(DataToolsTest, SourcesThatJustFitTheBoundBuild) {
  Padded("map.txt", "map.txt", kBound);
  Padded("palettes.txt", "palettes.txt", kBound);
  Padded("picture.txt", "picture.txt", kBound);
  std::string errors;
  // The map has no comments: its padding is refused as a row, after the whole file was read.
  EXPECT_EQ(Run("mkdat map.txt palettes.txt out", errors), 1);
  EXPECT_EQ(errors.find("larger"), std::string::npos) << errors;
  EXPECT_EQ(Run("mkdat " + Data("map.txt") + " palettes.txt BOTLAB.DAT", errors), 0) << errors;
  EXPECT_EQ(ReadFile(ScratchDir() + "/BOTLAB.DAT"),
            ReadFile(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DAT"));
  EXPECT_EQ(Run("mkdwg picture.txt BOTLAB.DWG", errors), 0) << errors;
  EXPECT_EQ(ReadFile(ScratchDir() + "/BOTLAB.DWG"),
            ReadFile(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DWG"));
}

// Every installed size is square and its own size; at twice the sprite's square (21 x 21,
// the 17 x 21 sprite two pixels in from the left) each pixel of the sprite is a 2 x 2 block
// of its play-palette colour, the background clear (read back as black).
TEST_F(DataToolsTest, IconIsThePlayersSpriteAtEverySize) {
  for (int size : {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512}) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(
        ReadPng(std::string(BOTLAB_BUILD_DIR) + "/icons/botlab-" + std::to_string(size) + ".png",
                width, height, rgb))
        << size;
    EXPECT_EQ(width, size);
    EXPECT_EQ(height, size);
  }
  std::string errors;
  ASSERT_EQ(
      Run("mkicon " + Data("picture.txt") + " " + Data("palettes.txt") + " 53 2 69 22 42 icon.png",
          errors),
      0)
      << errors;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadPng(ScratchDir() + "/icon.png", width, height, rgb));
  ASSERT_EQ(width, 42);
  // The rows of the sprite and the play palette, as the data files write them.
  std::vector<std::string> rows;
  {
    std::ifstream in(std::string(BOTLAB_SOURCE_DIR) + "/data/picture.txt");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] != '#') rows.push_back(line);
    }
  }
  std::vector<int> palette;
  {
    std::ifstream in(std::string(BOTLAB_SOURCE_DIR) + "/data/palettes.txt");
    for (std::string line; std::getline(in, line) && palette.size() < 16;) {
      line = line.substr(0, line.find('#'));
      for (char& c : line) c = c == ',' ? ' ' : c;
      std::istringstream words(line);
      for (int v; palette.size() < 16 && words >> v;) palette.push_back(v);
    }
  }
  ASSERT_EQ(palette.size(), 16u);
  int lit = 0;
  for (int y = 0; y < 42; ++y) {
    for (int x = 0; x < 42; ++x) {
      const int sx = x / 2 - 2, sy = y / 2;
      const char c = sx >= 0 && sx < 17 ? rows[static_cast<std::size_t>(2 + sy)][53 + sx] : '.';
      const int index = c == '.' ? 0 : std::stoi(std::string(1, c), nullptr, 16);
      const auto want = Ega::EgaRgb(palette[static_cast<std::size_t>(index)]);
      const std::size_t at = static_cast<std::size_t>((y * 42 + x) * 3);
      ASSERT_EQ(rgb[at], want[0]) << x << "," << y;
      ASSERT_EQ(rgb[at + 1], want[1]) << x << "," << y;
      ASSERT_EQ(rgb[at + 2], want[2]) << x << "," << y;
      lit += index != 0;
    }
  }
  EXPECT_GT(lit, 42 * 42 / 4);
}
