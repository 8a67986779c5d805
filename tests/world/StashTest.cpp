// The Rover's stash shelf: the lowest empty place, the box lost to a full shelf, the Rover
// sent home, and the Xor drawing of a shelf place.

#include <string>
#include <vector>

#include "ui/MapCells.h"
#include "world/World.h"
#include "world/WorldFixture.h"

namespace {

using worldtest::Rect;

// Checks RoverStashBox and DrawStashBox pixel by pixel against a table of shelf places. A case
// paints a background, marks places as full, draws the Rover on the floor and takes a snapshot,
// and the call must then change only the old Rover spot, the home spot and the chosen place. Since
// Xor drawing is its own inverse, expected pixels are computed as the snapshot Xor the sprite's
// colour.
struct Place {
  int x, y;
};
// Entry 0 is a filler, since places count from 1 and slot 0 means no place. Places 1 to 5 stand at
// x 24 and 6 to 8 at x 168, 14 lines apart, which leaves one free line between boxes 13 lines
// high.
const Place kPlaces[9] = {{0, 0},   {24, 8},  {24, 22},  {24, 36}, {24, 50},
                          {24, 64}, {168, 8}, {168, 22}, {168, 36}};

// Gives 1 to 15 and RoverColour 8 to 14, never 0, so an Xor draw changes each pixel it covers and
// a skipped one shows up.
int BoxColour(int x, int y) { return (x * 5 + y * 3) % 15 + 1; }
int RoverColour(int x, int y) { return (x + 2 * y) % 7 + 8; }

Rect PlaceRect(int k) {
  return Rect{kPlaces[k].x, kPlaces[k].y, kPlaces[k].x + 16, kPlaces[k].y + 12};
}

class StashTest : public worldtest::WorldTest {
 protected:
  void ResetState() override {
    WorldTest::ResetState();
    G.BoxSprite = worldtest::MakeBlock(17, 13, BoxColour);
    G.RoverSprite = worldtest::MakeBlock(17, 15, RoverColour);
  }

  // The Rover somewhere out on the floors, drawn and in the map.
  void RoverAt(int row, int col) {
    G.RoverRow = row;
    G.RoverCol = col;
    G.RoverX = cells::RoverSpriteX(col);
    G.RoverY = cells::RoverSpriteY(row);
    G.Map(row).replace(static_cast<std::size_t>(col - 1), 2, cells::kRover);
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  }
};

TEST_F(StashTest, BoxGoesToTheLowestEmptyPlaceAndTheRoverGoesHome) {
  struct Case {
    std::vector<int> full;
    int wantSlot;
  };
  const Case cases[] = {
      {{}, 1},
      {{1, 2}, 3},
      {{2, 3}, 1},
      {{1, 2, 3, 4, 5}, 6},
      {{1, 2, 3, 4, 5, 6, 7}, 8},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 0},  // a full shelf loses the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("want place " + std::to_string(c.wantSlot));
    ResetState();
    PaintBackground();
    // The full places hold "4" and the new box "7", so an overwritten place can be told from an
    // untouched one.
    for (int k : c.full) G.Stash(k) = "4";
    RoverAt(13, 31);
    G.RoverCarState = kInCar;
    G.BoxPart = "7";
    // Taken after the Rover is drawn, so its old spot holds background Xor sprite; one more Xor
    // with the sprite must give the background.
    const auto start = Screen();
    const auto stash = G.Stash;
    const Rect oldRover{G.RoverX, G.RoverY, G.RoverX + 16, G.RoverY + 14};
    const Rect home{79, 60, 95, 74};
    const std::size_t before = tones().Events().size();

    RoverStashBox();

    EXPECT_EQ(G.StashSlot, c.wantSlot);
    // Entries 0, 9 and 10 lie outside the shelf and must stay as they were. With wantSlot 0 no
    // entry may receive the "7", not even entry 0.
    for (int k = 0; k <= 10; ++k)
      EXPECT_EQ(G.Stash(k), (c.wantSlot > 0 && k == c.wantSlot) ? std::string("7") : stash(k))
          << "place " << k;
    std::vector<Rect> changed{oldRover, home};
    if (c.wantSlot > 0) {
      const Place p = kPlaces[c.wantSlot];
      changed.push_back(PlaceRect(c.wantSlot));
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
          ASSERT_EQ(GetPixel(p.x + x, p.y + y),
                    start[static_cast<std::size_t>(p.y + y) * 640 + p.x + x] ^ BoxColour(x, y));
    }
    EXPECT_EQ(StrayDifferences(start, Screen(), changed), 0);

    // Home: the map cell, the position, and the sprite copied over whatever stood there.
    EXPECT_EQ(G.RoverRow, 5);
    EXPECT_EQ(G.RoverCol, 11);
    EXPECT_EQ(G.RoverX, 79);
    EXPECT_EQ(G.RoverY, 60);
    EXPECT_EQ(G.RoverCarState, kCarAway);
    EXPECT_EQ(G.Map(5).substr(10, 2), cells::kRover);
    EXPECT_EQ(G.Map(13), std::string(80, ' '));
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 17; ++x) ASSERT_EQ(GetPixel(79 + x, 60 + y), RoverColour(x, y));
    // The old place shows the background again.
    for (int y = oldRover.y1; y <= oldRover.y2; ++y)
      for (int x = oldRover.x1; x <= oldRover.x2; ++x)
        ASSERT_EQ(GetPixel(x, y), start[static_cast<std::size_t>(y) * 640 + x] ^
                                      RoverColour(x - oldRover.x1, y - oldRover.y1));

    // The whistle rises.
    const auto whistle = SoundedSince(before);
    // Only the first and last pitches are compared, which needs at least two sounded tones.
    ASSERT_GT(whistle.size(), 1u);
    EXPECT_LT(whistle.front().frequency, whistle.back().frequency);
  }
}

TEST_F(StashTest, DrawStashBoxShowsAndRemovesAPlace) {
  for (int slot : {-1, 0, 9, 10}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    PaintBackground();
    const auto start = Screen();
    G.StashSlot = slot;
    DrawStashBox();
    EXPECT_EQ(Screen(), start) << "no place, nothing drawn";
  }
  for (int slot = 1; slot <= 8; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    PaintBackground();
    const auto start = Screen();
    G.StashSlot = slot;
    DrawStashBox();
    const auto shown = Screen();
    EXPECT_EQ(StrayDifferences(start, shown, {PlaceRect(slot)}), 0);
    const Place p = kPlaces[slot];
    // BoxColour(0, 0) is 1, so this corner must differ from the background; the check above would
    // also pass if nothing were drawn.
    EXPECT_EQ(GetPixel(p.x, p.y),
              start[static_cast<std::size_t>(p.y) * 640 + p.x] ^ BoxColour(0, 0));
    DrawStashBox();
    EXPECT_EQ(Screen(), start) << "a second draw takes the box away";
  }
}

}  // namespace
