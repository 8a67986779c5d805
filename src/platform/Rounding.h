// The one rounding rule of the game and its machine: to the nearest whole number, halves to
// the even neighbour. Worked out by hand, so it does not depend on the floating-point
// rounding mode in force, and usable in constant expressions.
#pragma once

constexpr long RoundHalfEven(double value) {
  long below = static_cast<long>(value);               // toward zero
  if (static_cast<double>(below) > value) below -= 1;  // down, for negative values
  const double fraction = value - static_cast<double>(below);
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return below % 2 == 0 ? below : below + 1;  // exactly halfway: the even neighbour
}
