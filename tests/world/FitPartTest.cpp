// Fitting a robot part: the image at its place, the flash into the second palette and back,
// the two clangs, and the half-second pacing.

#include <string>
#include <vector>

#include "platform/Ega.h"
#include "ui/Ui.h"
#include "world/World.h"
#include "world/WorldFixture.h"

namespace {

using worldtest::Rect;

// Holds a pointer to a GameState member rather than to a block, so one table serves both to fill
// G's sprites and to look up where they belong.
struct Part {
  ImageBlock GameState::*sprite;
  int width, height, x, y;
};
// Entry 0 is a filler so that the part number is the index; its null pointer must not be used,
// hence loops start at 1. The places adjoin: the head ends at 238 + 22 = 260, where body and arms
// begin.
const Part kParts[9] = {
    {nullptr, 0, 0, 0, 0},
    {&GameState::HeadSprite, 36, 22, 530, 238},
    {&GameState::BodySprite, 25, 31, 542, 260},
    {&GameState::ArmLeftSprite, 13, 39, 529, 260},
    {&GameState::ArmRightSprite, 13, 39, 567, 260},
    {&GameState::LegLeftSprite, 12, 26, 541, 291},
    {&GameState::LegRightSprite, 11, 26, 557, 291},
    {&GameState::FootLeftSprite, 12, 19, 541, 317},
    {&GameState::FootRightSprite, 11, 19, 557, 317},
};

// Since 7 * part differs modulo 16 for parts 1 to 8, two parts never share a colour at the same
// sprite pixel, and a mixed-up image is noticed.
int PartColour(int part, int x, int y) { return (x * 3 + y * 5 + part * 7) % 16; }

class FitPartTest : public worldtest::WorldTest {
 protected:
  void ResetState() override {
    WorldTest::ResetState();
    for (int n = 1; n <= 8; ++n) {
      G.*kParts[n].sprite = worldtest::MakeBlock(kParts[n].width, kParts[n].height,
                                                 [n](int x, int y) { return PartColour(n, x, y); });
    }
    // The tables hold 0 to 15 and 63 down to 48, so they differ in each entry and Shows can match
    // only one of them at a time.
    for (int i = 0; i < 16; ++i) {
      G.GamePalette[static_cast<std::size_t>(i)] = i;
      G.FlashPalette[static_cast<std::size_t>(i)] = 63 - i;
    }
    SetPalette(G.GamePalette);
  }

  // Compares the display's 16 current palette entries, not the tables in G, so it sees what has
  // really been set.
  static bool Shows(const PaletteTable& table) {
    for (int i = 0; i < 16; ++i)
      if (CurrentEga().Palette()[static_cast<std::size_t>(i)] != table[static_cast<std::size_t>(i)])
        return false;
    return true;
  }
};

TEST_F(FitPartTest, EachPartIsCopiedToItsPlace) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("part " + std::to_string(n));
    ResetState();
    PaintBackground();
    const auto start = Screen();
    G.BoxPart = std::to_string(n);
    FitRobotPart();
    const Part& p = kParts[n];
    // Pixels of colour 0 are compared too, so the image must replace the background completely,
    // not leave it showing through.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(GetPixel(p.x + x, p.y + y), PartColour(n, x, y)) << x << "," << y;
    EXPECT_EQ(
        StrayDifferences(start, Screen(), {Rect{p.x, p.y, p.x + p.width - 1, p.y + p.height - 1}}),
        0);
  }
}

TEST_F(FitPartTest, EveryFittingFlashesAndClangsEvenWithoutAPart) {
  for (const char* part : {"1", "8", "9", "0", ""}) {
    SCOPED_TRACE(std::string("part \"") + part + "\"");
    ResetState();
    PaintBackground();
    const auto start = Screen();
    G.BoxPart = part;
    PaceTick(ToDecimal(0));  // a pacing point just now: the flash holds for half a second
    const double t0 = host().Elapsed();
    bool flashSeen = false;
    // The play palette is back when FitRobotPart returns, so the flash can be caught only while
    // the clock advances inside it.
    host().SetTimeHook([&](double, double) { flashSeen = flashSeen || Shows(G.FlashPalette); });
    const std::size_t before = tones().Events().size();

    FitRobotPart();
    host().SetTimeHook(nullptr);

    EXPECT_TRUE(flashSeen);
    EXPECT_TRUE(Shows(G.GamePalette)) << "back in the play palette";
    // The pacing clock moves in whole ticks, so its reference may lie up to one tick, about 0.055
    // s, before t0. The hold measured from t0 can thus be as short as 0.445 s.
    EXPECT_GE(host().Elapsed() - t0, 0.5 - 1.0 / kTicksPerSecond);
    const auto clangs = SoundedSince(before);
    ASSERT_FALSE(clangs.empty());
    EXPECT_EQ(clangs.front().frequency, 600) << "the first clang starts at its pitch + 100";
    int secondAt = -1;
    // The search skips the opening tone and keeps the first 700 Hz tone found; -1 means there was
    // none.
    for (std::size_t k = 1; k < clangs.size(); ++k)
      if (clangs[k].frequency == 700 && secondAt < 0) secondAt = static_cast<int>(k);
    EXPECT_GT(secondAt, 0) << "the second clang starts at 700 Hz";
    const std::string p = part;
    if (p != "1" && p != "8") {
      EXPECT_EQ(Screen(), start) << "no part, nothing drawn";
    }
  }
}

TEST_F(FitPartTest, SilentFittingLongAfterThePacingPointDoesNotWait) {
  G.SoundSetting = 0;
  G.BoxPart = "3";
  PaceTick(ToDecimal(0));
  // Two seconds exceed the half-second interval, so the pacing is already satisfied. With sound
  // off as well, nothing should advance the clock, which allows the exact comparison below.
  host().Advance(2.0);
  const double t0 = host().Elapsed();
  const std::size_t before = tones().Events().size();
  FitRobotPart();
  EXPECT_EQ(host().Elapsed(), t0);
  EXPECT_EQ(tones().Events().size(), before);
  EXPECT_TRUE(Shows(G.GamePalette));
}

}  // namespace
