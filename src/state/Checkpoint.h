// The short digest of the game state that a session's recording keeps every few seconds, so
// that a replay on another build can say where and how the two runs part: a few named
// values a player can follow (the charge, the boxes carried, where the player and the Rover
// stand...) and one digest of the rest of the play-field. All here, so that the hosts that
// record and replay need nothing of the game's code but the record itself.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "state/GameState.h"

// One value of the digest: its short name in the recording and its value as text.
struct CheckpointValue {
  std::string name;
  std::string value;
  bool operator==(const CheckpointValue&) const = default;
};
using Checkpoint = std::vector<CheckpointValue>;

namespace checkpoint {

struct Named {
  const char* name;
  const char* words;  // how a message names it
};

// In the order the digest lists them; the first that differs is the one a replay names.
inline constexpr Named kValues[] = {
    {"charge", "the charge"},
    {"boxes", "the boxes carried"},
    {"player", "the player's cell"},
    {"rover", "the Rover's cell"},
    {"car", "the car's floor"},
    {"parts", "the parts fitted"},
    {"stock", "the batteries in stock"},
    {"delay", "the Rover's pace"},
    {"field", "the play-field's digest"},
};

// FNV-1a over a text, closed by a separator so that rows cannot run into each other.
inline void Mix(std::uint32_t& hash, const std::string& text) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  hash ^= 0xFFu;
  hash *= 16777619u;
}

}  // namespace checkpoint

// The digest of `s`, its values in the order of checkpoint::kValues.
inline Checkpoint CheckpointOf(const GameState& s) {
  // The map's rows carry every figure and box; the tables hold what the map does not show.
  std::uint32_t field = 2166136261u;
  for (const std::string& row : s.Map.items) checkpoint::Mix(field, row);
  for (const Status status : s.MachineStatus.items) checkpoint::Mix(field, std::to_string(status));
  for (const Status status : s.PartStatus.items) checkpoint::Mix(field, std::to_string(status));
  for (const std::string& box : s.Stash.items) checkpoint::Mix(field, box);
  for (const std::string& box : s.CarriedBox.items) checkpoint::Mix(field, box);
  for (const int pos : s.LiftPos.items) checkpoint::Mix(field, std::to_string(pos));
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(field));
  auto cell = [](int row, int col) { return std::to_string(row) + "," + std::to_string(col); };
  const std::array<std::string, std::size(checkpoint::kValues)> values = {
      std::to_string(s.BatteryCharge),
      std::to_string(s.BoxesCarried),
      cell(s.PlayerRow, s.PlayerCol),
      cell(s.RoverRow, s.RoverCol),
      std::to_string(s.ElevatorFloor),
      std::to_string(s.PartsFitted),
      std::to_string(s.BatteryLeft),
      std::to_string(s.TickDelay),
      hex,
  };
  Checkpoint digest;
  for (std::size_t i = 0; i < std::size(checkpoint::kValues); ++i) {
    digest.push_back({checkpoint::kValues[i].name, values[i]});
  }
  return digest;
}

// How a message names the value called `name` ("the charge"), or `name` itself.
inline std::string CheckpointWords(const std::string& name) {
  for (const checkpoint::Named& n : checkpoint::kValues) {
    if (name == n.name) return n.words;
  }
  return name;
}
