// What the fuzz targets share: a failed check that stops the fuzzer at once, and the tests'
// host whose clock jumps to each deadline.
#pragma once

#include "support/JumpHost.h"

// Stops the run where the check failed, so that libFuzzer keeps the input.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}
