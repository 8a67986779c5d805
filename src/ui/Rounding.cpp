// Rounding to the nearest whole number with halves going to the even neighbour, worked out
// by hand so that it does not depend on the floating-point rounding mode in force.
#include <cmath>

#include "ui/Ui.h"

long RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  double result = below;
  if (fraction > 0.5) {
    result = below + 1.0;
  } else if (fraction == 0.5) {
    // Exactly halfway: take whichever neighbour is even.
    result = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  return static_cast<long>(result);
}
