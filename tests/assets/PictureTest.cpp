// BOTLAB.DWG: the header and size rules of the loader, and the sprites it cuts from the built
// picture compared with the picture's source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "assets/DataFormat.h"
#include "platform/Ega.h"
#include "support/Headless.h"

namespace {

// Pixel (x, y) of a planar image block.
int BlockPixel(const ImageBlock& block, int x, int y) {
  const int width = block[0] | (block[1] << 8);
  const int rowBytes = (width + 7) / 8;
  int value = 0;
  for (int plane = 0; plane < 4; ++plane) {
    const std::size_t at = 4 + static_cast<std::size_t>((y * 4 + plane) * rowBytes + x / 8);
    if ((block[at] >> (7 - x % 8)) & 1) value |= 1 << plane;
  }
  return value;
}

int BlockWidth(const ImageBlock& block) { return block[0] | (block[1] << 8); }
int BlockHeight(const ImageBlock& block) { return block[2] | (block[3] << 8); }

// A picture file of the given size with colour (x + y) % 16 at (x, y).
std::vector<std::uint8_t> PictureFile(int width, int height, int segment = 0xA000) {
  const int rowBytes = (width + 7) / 8;
  std::vector<std::uint8_t> block(static_cast<std::size_t>(datafile::BlockBytes(width, height)));
  block[0] = static_cast<std::uint8_t>(width);
  block[1] = static_cast<std::uint8_t>(width >> 8);
  block[2] = static_cast<std::uint8_t>(height);
  block[3] = static_cast<std::uint8_t>(height >> 8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int plane = 0; plane < 4; ++plane) {
        if ((((x + y) % 16) >> plane) & 1) {
          block[4 + static_cast<std::size_t>((y * 4 + plane) * rowBytes + x / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
      }
    }
  }
  const auto n = block.size();
  std::vector<std::uint8_t> file(7 + n);
  file[0] = 0xFD;
  file[1] = static_cast<std::uint8_t>(segment);
  file[2] = static_cast<std::uint8_t>(segment >> 8);
  file[3] = 0x34;  // an offset the game ignores
  file[4] = 0x12;
  file[5] = static_cast<std::uint8_t>(n);
  file[6] = static_cast<std::uint8_t>(n >> 8);
  std::copy(block.begin(), block.end(), file.begin() + 7);
  return file;
}

TEST(ParsePictureFile, AcceptsWhatTheSpritesNeed) {
  struct Case {
    int width, height, segment;
  };
  // The smallest picture, any header words, and a larger one (drawn whole, never seen).
  for (const Case c : {Case{70, 101, 0}, Case{70, 101, 0xFFFF}, Case{72, 110, 0x1234}}) {
    std::vector<std::uint8_t> block;
    EXPECT_EQ(datafile::ParsePictureFile(PictureFile(c.width, c.height, c.segment), block), "");
    EXPECT_EQ(BlockWidth(block), c.width);
    EXPECT_EQ(BlockHeight(block), c.height);
    EXPECT_EQ(BlockPixel(block, 5, 7), 12);
  }
}

TEST(ParsePictureFile, ReadsNoMoreThanItsByteCount) {
  auto file = PictureFile(70, 101);
  file.resize(file.size() + 300, 0xEE);  // whatever follows the block is not read
  std::vector<std::uint8_t> block;
  EXPECT_EQ(datafile::ParsePictureFile(file, block), "");
  EXPECT_EQ(block.size(), static_cast<std::size_t>(datafile::BlockBytes(70, 101)));
}

TEST(ParsePictureFile, RefusesBrokenFiles) {
  struct Case {
    std::vector<std::uint8_t> file;
    std::string problem;
  };
  auto wrongMark = PictureFile(70, 101);
  wrongMark[0] = 0xFE;
  auto cut = PictureFile(70, 101);
  cut.resize(cut.size() - 1);
  // 112 x 101 needs 4 + 101 * 4 * 14 = 5660 bytes: more than the buffer holds.
  const auto tooBig = PictureFile(112, 101);
  auto lying = PictureFile(70, 101);
  lying[5] = 0x10;  // N = 16: far less than the block's own size
  lying[6] = 0x00;
  const Case cases[] = {
      {{}, "the file is empty"},
      {wrongMark, "it does not start with the picture mark 0xFD"},
      {{0xFD, 0, 0, 0}, "the header is cut short"},
      {cut, "it announces 3640 bytes but holds only 3639"},
      {tooBig, "its image holds 5660 bytes, more than the 4000 the game has room for"},
      {PictureFile(69, 101), "the picture is 69 x 101 pixels, the sprites need at least 70 x 101"},
      {PictureFile(70, 100), "the picture is 70 x 100 pixels, the sprites need at least 70 x 101"},
      {lying, "a 70 x 101 picture needs 3640 bytes, the file gives 16"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> block = {1, 2, 3};
    EXPECT_EQ(datafile::ParsePictureFile(c.file, block), c.problem);
    EXPECT_TRUE(block.empty()) << c.problem;
  }
}

class PictureLoadTest : public HeadlessWith<kBuiltData> {
 protected:
  // The source of the built picture, one palette index per pixel.
  static std::vector<std::string> Source() {
    std::ifstream in(std::string(BOTLAB_SOURCE_DIR) + "/data/picture.txt");
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] != '#') rows.push_back(line);
    }
    return rows;
  }
  static int SourcePixel(const std::vector<std::string>& rows, int x, int y) {
    const char c = rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
    if (c == '.') return 0;
    return c <= '9' ? c - '0' : c - 'A' + 10;
  }
};

TEST_F(PictureLoadTest, CutsEverySpriteFromItsPlaceInThePicture) {
  SetDisplay(Display::Play, 0, 1);
  ASSERT_EQ(LoadPictureAndSprites(), "");
  const auto source = Source();
  ASSERT_GE(source.size(), 101u);
  struct Cut {
    const char* name;
    const ImageBlock& block;
    int x, y, w, h;  // the rectangle in the picture
  };
  // The parts come from the copy of the robot drawn at (10,10), which is the picture moved
  // by (9,9): the robot itself starts at (1,1).
  const Cut cuts[] = {
      {"robot", G.RobotPicture, 1, 1, 51, 100},
      {"player", G.PlayerSprite, 53, 2, 17, 21},
      {"rover", G.RoverSprite, 53, 25, 17, 15},
      {"box", G.BoxSprite, 53, 43, 17, 13},
      {"head", G.HeadSprite, 1, 1, 36, 22},
      {"body", G.BodySprite, 14, 23, 25, 31},
      {"left arm", G.ArmLeftSprite, 1, 23, 13, 39},
      {"right arm", G.ArmRightSprite, 39, 23, 13, 39},
      {"left leg", G.LegLeftSprite, 13, 54, 12, 26},
      {"right leg", G.LegRightSprite, 29, 54, 11, 26},
      {"left foot", G.FootLeftSprite, 13, 80, 12, 19},
      {"right foot", G.FootRightSprite, 29, 80, 11, 19},
  };
  for (const auto& cut : cuts) {
    ASSERT_FALSE(cut.block.empty()) << cut.name;
    EXPECT_EQ(BlockWidth(cut.block), cut.w) << cut.name;
    EXPECT_EQ(BlockHeight(cut.block), cut.h) << cut.name;
    int wrong = 0;
    for (int y = 0; y < cut.h; ++y) {
      for (int x = 0; x < cut.w; ++x) {
        // Below the picture (the feet reach row 107 of the show) the page was cleared.
        const int sy = cut.y + y;
        const int expected =
            sy < static_cast<int>(source.size()) ? SourcePixel(source, cut.x + x, sy) : 0;
        if (BlockPixel(cut.block, x, y) != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << cut.name;
  }
  // The assembled robot at the lower right of the show.
  EXPECT_EQ(ega().PagePixel(0, 541 + 5, 319 + 5), SourcePixel(source, 13 + 5, 80 + 5));
  EXPECT_EQ(ega().ShownPage(), 0);
}

TEST_F(PictureLoadTest, TheAssembledPartsMakeTheWholeRobot) {
  // Put together at the workbench's places, every part pixel lands where the robot has it
  // (the head one pixel to the right, as the workbench places it).
  SetDisplay(Display::Play, 0, 1);
  ASSERT_EQ(LoadPictureAndSprites(), "");
  ClearScreen();
  struct Part {
    const ImageBlock& block;
    int x, y, robotX, robotY;
  };
  const Part parts[] = {
      {G.HeadSprite, 530, 238, 0, 0},       {G.BodySprite, 542, 260, 13, 22},
      {G.ArmLeftSprite, 529, 260, 0, 22},   {G.ArmRightSprite, 567, 260, 38, 22},
      {G.LegLeftSprite, 541, 291, 12, 53},  {G.LegRightSprite, 557, 291, 28, 53},
      {G.FootLeftSprite, 541, 317, 12, 79}, {G.FootRightSprite, 557, 317, 28, 79},
  };
  for (const auto& p : parts) PutBlock(p.x, p.y, p.block, PutMode::Copy);
  int wrong = 0, drawn = 0;
  for (int y = 22; y < 98; ++y) {
    for (int x = 0; x < 51; ++x) {
      const int want = BlockPixel(G.RobotPicture, x, y);
      if (want != 0) ++drawn;
      if (ega().PagePixel(0, 529 + x, 238 + y) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(drawn, 1000) << "the robot should be more than a few dots";
}

// The largest picture file the loader takes, read from a folder through the loader itself:
// the header and a block of exactly the 4000 bytes the game has room for (72 x 111 pixels),
// 4007 bytes in all, and the same with bytes after it, which the loader never reads.
class LargestPictureTest : public HeadlessTest, public ::testing::WithParamInterface<int> {
 protected:
  // A folder for each case: ctest runs the cases at the same time, in processes of their own.
  std::string Dir() const {
    return ::testing::TempDir() + "botlab-largest-picture-" + std::to_string(GetParam());
  }
};

TEST_P(LargestPictureTest, LoadsWhole) {
  Restart({.dataDir = Dir()});
  std::vector<std::uint8_t> file = PictureFile(72, 111);
  ASSERT_EQ(file.size(), 4007u);
  file.resize(file.size() + static_cast<std::size_t>(GetParam()), 0xEE);
  std::filesystem::create_directories(Dir());
  {
    std::ofstream out(Dir() + "/BOTLAB.DWG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }
  SetDisplay(Display::Play, 0, 1);
  ASSERT_EQ(LoadPictureAndSprites(), "");
  ASSERT_EQ(G.PictureBuffer.size(), static_cast<std::size_t>(datafile::kPictureBufferBytes));
  EXPECT_EQ(BlockWidth(G.PictureBuffer), 72);
  EXPECT_EQ(BlockHeight(G.PictureBuffer), 111);
  // The last pixel of the block, in its last byte.
  EXPECT_EQ(BlockPixel(G.PictureBuffer, 71, 110), (71 + 110) % 16);
  std::filesystem::remove_all(Dir());
}

INSTANTIATE_TEST_SUITE_P(Trailing, LargestPictureTest, ::testing::Values(0, 1, 500),
                         [](const auto& info) {
                           return "FollowedBy" + std::to_string(info.param) + "Bytes";
                         });

}  // namespace
