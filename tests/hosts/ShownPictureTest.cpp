// The picture a host shows, kept in step with the card: what a present takes and reports.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/ShownPicture.h"
#include "platform/Ega.h"

namespace {

using Runs = std::vector<ShownPicture::Run>;

TEST(ShownPicture, ReportsOnlyTheRowsAndColumnsThatChanged) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  ShownPicture shown;
  // The first picture is taken whole.
  ASSERT_TRUE(shown.Update(ega, false));
  EXPECT_EQ(shown.Runs(), (Runs{{0, ega.Height() - 1}}));
  EXPECT_EQ(shown.Columns(), (Runs{{0, ega.Width() - 1}}));
  // Nothing drawn, nothing changed; drawing what is there already changes nothing either.
  EXPECT_FALSE(shown.Update(ega, false));
  ega.SetPixel(5, 5, 0);
  EXPECT_FALSE(shown.Update(ega, false));
  // Rows fewer than eight apart are one run, with the columns of both; rows further apart
  // are runs of their own.
  ega.SetPixel(10, 20, 3);
  ega.SetPixel(30, 25, 3);
  ega.SetPixel(600, 200, 4);
  ASSERT_TRUE(shown.Update(ega, false));
  EXPECT_EQ(shown.Runs(), (Runs{{20, 25}, {200, 200}}));
  EXPECT_EQ(shown.Columns(), (Runs{{10, 30}, {600, 600}}));
  const auto at = [&](int x, int y) { return shown.Pixels()[y * shown.Width() + x]; };
  std::vector<std::uint32_t> whole(static_cast<std::size_t>(ega.Width()) * ega.Height());
  ega.RenderArgb(false, whole.data());
  EXPECT_EQ(at(30, 25), whole[25 * ega.Width() + 30]);
  // The marks were cleared: the next present finds nothing.
  EXPECT_FALSE(shown.Update(ega, false));
  // Asked whole, or forgotten, it takes every row again.
  ASSERT_TRUE(shown.Update(ega, false, true));
  EXPECT_EQ(shown.Runs(), (Runs{{0, ega.Height() - 1}}));
  shown.Forget();
  ASSERT_TRUE(shown.Update(ega, false));
  EXPECT_EQ(shown.Runs(), (Runs{{0, ega.Height() - 1}}));
}

TEST(ShownPicture, ANewSizeIsTakenWhole) {
  Ega ega;
  ASSERT_TRUE(ega.SetDisplay(Display::Play, 0, 0));
  ShownPicture shown;
  ASSERT_TRUE(shown.Update(ega, false));
  ASSERT_TRUE(ega.SetDisplay(Display::Title, 0, 0));
  ASSERT_TRUE(shown.Update(ega, false));
  EXPECT_EQ(shown.Width(), ega.Width());
  EXPECT_EQ(shown.Runs(), (Runs{{0, ega.Height() - 1}}));
}

}  // namespace
