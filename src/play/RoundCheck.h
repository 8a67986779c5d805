// Checks of a round in progress, for debug builds, the soak test and the benchmark.
#pragma once

#include <functional>
#include <string>

namespace play {

// The round's invariant: each of the eight boxes is in exactly one place (a floor cell of
// the map, a carried slot, the shelf, fitted or lost to a full shelf), and "D " and "C "
// stand in the map exactly where the player and the Rover are. Returns "" when it holds,
// else what is wrong.
std::string CheckRoundInvariant();

// What the play loop does with the check at every pass. Debug builds start in Abort.
enum class InvariantMode { Off, Record, Abort };
void SetInvariantMode(InvariantMode mode);
// The first violation seen in Record mode since the last SetInvariantMode ("" for none).
const std::string& FirstInvariantViolation();

// A hook the play loop runs at every pass, before the check, and once more when the round
// is over, after its end steps, with RoundEnded set (the soak tests and the referee watch
// the round through it, the benchmark counts passes); none by default.
void SetPassHook(std::function<void()> hook);

}  // namespace play
