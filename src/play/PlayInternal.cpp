// The carried stack, the message line and the round's box ledger.
#include "play/PlayInternal.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "play/RoundCheck.h"
#include "ui/Colours.h"

namespace play {

// Steps LoopIndex down before it looks, so a caller's 5 makes slot 4 the first one tested; it must
// enter at 2 or more, or the count passes below slot 1. With boxes in slots 1 and 2, a start at 5
// tests 4, 3 and 2 and leaves LoopIndex at 2, the slot found. Taking that box brings BoxesCarried
// from 2 to 1.
bool FindTopBox(bool take) {
  G.BoxPart = "";
  do {
    G.LoopIndex -= 1;
    if (!G.CarriedBox(G.LoopIndex).empty()) {
      G.BoxPart = G.CarriedBox(G.LoopIndex);
      if (take) {
        G.CarriedBox(G.LoopIndex) = "";
        G.BoxesCarried -= 1;
      }
    }
  } while (G.LoopIndex != 1 && G.BoxPart.empty());
  return !G.BoxPart.empty();
}

void MessageAt(int row, int col, int fg) {
  MoveCursor(row, col, 0);
  SetColour(fg, kBlack);
}

// ---- The box ledger and the invariant -------------------------------------------------------

namespace {

// Indexed by the box digit itself, 1 to 8; element 0 stays unused.
std::array<bool, 9> fitted{};
std::array<bool, 9> lost{};

#ifdef NDEBUG
InvariantMode mode = InvariantMode::Off;
#else
InvariantMode mode = InvariantMode::Abort;
#endif
std::string firstViolation;
std::function<void()> passHook;

// Gives 0 for anything but a single digit 1 to 8, so callers can use the result as a test: "3"
// gives 3, while "", "9" and "12" give 0.
int DigitOf(const std::string& text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '8') return 0;
  return text[0] - '0';
}

}  // namespace

// Must run before a new round drops its boxes; a box fitted in the last round would otherwise be
// counted both there and on the floor.
void ForgetBoxes() {
  fitted.fill(false);
  lost.fill(false);
}

// Sets a flag rather than a count, so noting the same box twice changes nothing; text that is no
// box digit is ignored.
void NoteBoxFitted(const std::string& digit) {
  if (int d = DigitOf(digit)) fitted[static_cast<std::size_t>(d)] = true;
}

void NoteBoxLost(const std::string& digit) {
  if (int d = DigitOf(digit)) lost[static_cast<std::size_t>(d)] = true;
}

// Counts every box over the floors, carried slots, shelf and ledger, and gathers all complaints
// into one text, parted by "; ", instead of stopping at the first.
std::string CheckRoundInvariant() {
  std::array<int, 9> places{};
  std::string why;
  auto complain = [&why](const std::string& text) {
    if (!why.empty()) why += "; ";
    why += text;
  };
  // Figures and boxes stand on the floors: odd rows 5-23, cells from odd columns. A mark the
  // data file itself has in a cell is scenery, not a figure or a box.
  int players = 0, rovers = 0;
  for (int row = cells::kTopRow; row <= cells::kGroundRow; row += 2) {
    for (int col = 1; col <= cells::kLastCellCol; col += 2) {
      std::string cell = MapText(row, col);
      if (cell == cells::TextOf(G.MapStart(row), col)) continue;
      char where[32];
      std::snprintf(where, sizeof where, " at row %d, column %d", row, col);
      if (cell == cells::kPlayer) {
        ++players;
        if (row != G.PlayerRow || col != G.PlayerCol)
          complain("a \"D \" away from the player" + std::string(where));
      } else if (cell == cells::kRover) {
        ++rovers;
        if (row != G.RoverRow || col != G.RoverCol)
          complain("a \"C \" away from the Rover" + std::string(where));
      } else if (cell[1] == ' ' && DigitOf(cell.substr(0, 1))) {
        ++places[static_cast<std::size_t>(DigitOf(cell.substr(0, 1)))];
      }
    }
  }
  auto cellName = [](int row, int col) {
    return " (row " + std::to_string(row) + ", column " + std::to_string(col) + " reads \"" +
           MapText(row, col) + "\")";
  };
  // The scan above finds marks in wrong cells; this finds a missing one.
  if (MapText(G.PlayerRow, G.PlayerCol) != cells::kPlayer)
    complain("no \"D \" in the player's cell" + cellName(G.PlayerRow, G.PlayerCol));
  // In a shared car the player's mark covers the Rover's, so a missing "C " is no error there.
  const bool sharingCar = G.PlayerCarState == kInCar && G.RoverCarState == kInCar &&
                          G.PlayerRow == G.RoverRow && G.PlayerCol == G.RoverCol;
  if (MapText(G.RoverRow, G.RoverCol) != cells::kRover && !sharingCar)
    complain("no \"C \" in the Rover's cell" + cellName(G.RoverRow, G.RoverCol));
  if (players > 1) complain("more than one \"D \"");
  if (rovers > 1) complain("more than one \"C \"");

  // The stack may have no gaps: with BoxesCarried at 2, slots 1 and 2 must be filled and 3 and 4
  // empty.
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string& box = G.CarriedBox(slot);
    if (box.empty()) {
      if (slot <= G.BoxesCarried) complain("carried slot " + std::to_string(slot) + " empty");
      continue;
    }
    if (slot > G.BoxesCarried)
      complain("carried slot " + std::to_string(slot) + " above the stack");
    if (int d = DigitOf(box))
      ++places[static_cast<std::size_t>(d)];
    else
      complain("carried slot " + std::to_string(slot) + " holds \"" + box + "\"");
  }
  for (int slot = 1; slot <= 8; ++slot)
    if (int d = DigitOf(G.Stash(slot))) ++places[static_cast<std::size_t>(d)];
  int fittedCount = 0;
  for (int d = 1; d <= 8; ++d) {
    auto k = static_cast<std::size_t>(d);
    fittedCount += fitted[k];
    // The flags add as 0 or 1. A box both on a floor and in a slot gives 2, a vanished one 0.
    int n = places[k] + fitted[k] + lost[k];
    if (n != 1) complain("box " + std::to_string(d) + " is in " + std::to_string(n) + " places");
  }
  if (fittedCount != G.PartsFitted) complain("PartsFitted does not match the parts fitted");
  return why;
}

void SetInvariantMode(InvariantMode m) {
  mode = m;
  firstViolation.clear();
}

const std::string& FirstInvariantViolation() { return firstViolation; }

void SetPassHook(std::function<void()> hook) { passHook = std::move(hook); }

// The hook runs even when the check is off, and before a broken invariant can abort.
void CheckPass() {
  if (passHook) passHook();
  CheckRound();
}

void RoundOverHook() {
  if (passHook) passHook();
}

void CheckRound() {
  // Off returns before the map scan, so it costs next to nothing per pass.
  if (mode == InvariantMode::Off) return;
  std::string why = CheckRoundInvariant();
  if (why.empty()) return;
  if (mode == InvariantMode::Abort) {
    std::fprintf(stderr, "round invariant broken: %s\n", why.c_str());
    std::abort();
  }
  if (firstViolation.empty()) firstViolation = why;
}

}  // namespace play
