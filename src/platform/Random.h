// The game's one source of uniform random numbers in [0, 1).
//
// A small generator of our own (64-bit state, xorshift-multiply output) with a written-out
// conversion, so every standard library and every machine draws the same sequence.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t seed);
// Uniform in [0, 1): the top 53 bits of the next output times 2^-53.
double Rnd();
