// Rounding to the nearest whole number, halves to the even one.
#include <gtest/gtest.h>

#include "platform/Rounding.h"
#include "support/CaseNames.h"

namespace {

// One input and the whole number it must give, which is also the parameter type of the suite, so
// each row runs as a test of its own.
struct RoundCase {
  double value;
  long expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsToNearestWithHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected) << GetParam().value;
}

// Ties with an even and an odd lower neighbour appear on both sides of zero: 24.5 goes to 24 but
// 25.5 to 26, so neither truncating nor rounding halves away from zero passes.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2},
                                           RoundCase{24.5, 24}, RoundCase{25.5, 26},
                                           RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                                           RoundCase{-2.5, -2}, RoundCase{2.4999, 2},
                                           RoundCase{2.5001, 3}, RoundCase{-2.6, -3},
                                           RoundCase{-2.4, -2}, RoundCase{7.0, 7},
                                           RoundCase{0.0, 0}, RoundCase{86399.5, 86400},
                                           RoundCase{360001234.5, 360001234}),
                         [](const auto& info) {
                           // GoogleTest needs these names to be unique within the suite, so the
                           // same value cannot be listed twice.
                           const auto& p = info.param;
                           return "Of" + casenames::Number(p.value);
                         });

}  // namespace
