// The game's random source: xorshift64* seeded through splitmix64.
//
// Everything here is fixed integer arithmetic and one exact conversion to double, so the
// sequence for a seed is the same on every compiler, library and machine.
#include "platform/Random.h"

namespace {

std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t gState = SplitMix64(0);

std::uint64_t Next() {
  gState ^= gState >> 12;
  gState ^= gState << 25;
  gState ^= gState >> 27;
  return gState * 0x2545F4914F6CDD1Dull;
}

}  // namespace

void SeedRandom(std::uint32_t seed) {
  gState = SplitMix64(seed);
  if (gState == 0) gState = 0x9E3779B97F4A7C15ull;  // xorshift must not start at 0
}

double Rnd() {
  // The top 53 bits as an integer, times 2^-53: exactly representable, always below 1.
  return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}
