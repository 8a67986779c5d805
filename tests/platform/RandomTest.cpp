// The random source must give the same sequence for a seed on every machine and library:
// runs are replayed from a seed. The table below was produced by this generator and frozen;
// a change to any value means recorded runs no longer replay.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/Random.h"

namespace {

struct SeedCase {
  std::uint32_t seed;
  std::vector<double> first;
};

// Frozen regression values (printed with %.17g).
const std::vector<SeedCase> kSequences = {
    {0,
     {0.48334813428393808, 0.86913896068294882, 0.70224334048944048, 0.87676523639362913,
      0.49682034149308119}},
    {1,
     {0.29404672187536496, 0.84329135740559813, 0.37141301636381596, 0.23114710925829274,
      0.85904317117035922}},
    {7,
     {0.081705559503605585, 0.25826439633890563, 0.35408453546622098, 0.55337435629744314,
      0.6519905868947623}},
    {99,
     {0.63825356039694026, 0.3165821094814808, 0.68251345603840619, 0.98112464862510795,
      0.12698249024621866}},
};

TEST(RandomTest, SequencesForASeedAreFrozen) {
  for (const SeedCase& c : kSequences) {
    SeedRandom(c.seed);
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_EQ(Rnd(), c.first[i]) << "seed " << c.seed << ", draw " << i;
    }
  }
}

TEST(RandomTest, ReseedingReplaysAndSeedsDiffer) {
  std::set<std::vector<double>> seen;
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    SeedRandom(seed);
    std::vector<double> a;
    for (int i = 0; i < 8; ++i) a.push_back(Rnd());
    SeedRandom(seed);
    std::vector<double> b;
    for (int i = 0; i < 8; ++i) b.push_back(Rnd());
    EXPECT_EQ(a, b) << "seed " << seed;
    seen.insert(a);
  }
  EXPECT_EQ(seen.size(), 100u);  // the 100 start-up seeds give 100 different runs
}

// Every draw lies in [0, 1) and the draws spread evenly: over 100000 draws each tenth of
// the range gets its share within a few standard deviations.
TEST(RandomTest, DrawsAreInRangeAndEven) {
  SeedRandom(42);
  std::vector<int> bins(10, 0);
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const double r = Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    ++bins[static_cast<std::size_t>(r * 10)];
  }
  for (int b : bins) EXPECT_NEAR(b, n / 10, 500);
}

}  // namespace
