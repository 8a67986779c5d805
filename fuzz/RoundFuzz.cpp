// libFuzzer target for a whole run of the game on a mutated BOTLAB.DAT: start-up, the title
// answered, a round opened and played with a short key script, given up, and the end
// answered, on the headless host within a bounded virtual time. Whatever the file holds,
// the run must end (by the end path, a data-file error or the time limit) without crashing,
// hanging, breaking the round's invariant (which aborts at its first violation) or recording
// an error; and the referee (tests/support/Referee.h) watches every pass. It reads the map
// as the shipped one is laid out (the stock, the boxes' digits, the floors' numbers), so its
// objection counts only where the floors the figures walk on are those of the shipped map:
// a map redrawn there is a game of other rules.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "state/GameState.h"
#include "support/Referee.h"

namespace {

// Walks both ways, calls the car, works two lifts, puts a box down and picks one up, then
// gives up the round and declines another.
constexpr const char* kKeys =
    "n +1 Left Left Left Right Right Right Right 5 A B Down Up Right Right 3 Left Up Left "
    "+2 Right Right Esc n";

std::string& DataDir() {
  static std::string dir;
  return dir;
}

// The floors of the shipped map (odd rows 5-23), read from a run on the built data.
MapTable& ShippedMap() {
  static MapTable map;
  return map;
}

// Whether the rows the referee reads its rules from (the floors and the battery stock) are
// the shipped map's: on other rows it has no rule to hold the game to.
bool FloorsAsShipped() {
  const referee::Rulebook& rules = referee::TheRulebook();
  auto rowsOf = [&rules](const char* rule) {
    const std::string span = rules.Text(rule);
    const std::size_t dash = span.find('-');
    return std::pair{std::stoi(span.substr(0, dash)), std::stoi(span.substr(dash + 1))};
  };
  const auto [firstFloor, lastFloor] = rowsOf("floor-rows");
  for (int row = firstFloor; row <= lastFloor; row += 2)
    if (G.MapStart(row) != ShippedMap()(row)) return false;
  const auto [firstStock, lastStock] = rowsOf("stock-rows");
  for (int row = firstStock; row <= lastStock; ++row)
    if (G.MapStart(row) != ShippedMap()(row)) return false;
  return true;
}

// One run on the data in `dir`, watched by `referee`; returns how it ended.
Machine::Ending Play(const std::string& dir, std::uint32_t seed, referee::Referee& referee) {
  HeadlessConfig config;
  config.seed = seed;
  config.dataDir = dir;
  config.untilSeconds = 150;
  HeadlessHost host(config);
  host.SetKeyScript(kKeys);
  Machine machine(host);
  referee.ProgramStarts();
  play::SetPassHook([&] { referee.Watch(G, host.ClockOrigin() + host.Elapsed(), host.Elapsed()); });
  const Machine::Ending ending = machine.Run(RunProgram);
  play::SetPassHook(nullptr);
  return ending;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// A quarter of the mutations are libFuzzer's own; the rest redraw a few cells of the map with
// the characters it is made of, keeping every row's length, so that most inputs are maps
// the loader accepts and the round is played on them.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  if (size == 0 || next() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  static const std::uint8_t kMapBytes[] = {' ',  ' ',  ' ', 0xB0, 0xC4, 0xFE, 0xB9, 0xF9,
                                           0xDB, 0xDD, '|', '<',  'S',  'C',  'D',  '1',
                                           '5',  '8',  '9', 0xBA, 0xCD, 0xC5, 0xB4, 0xB3};
  const int changes = 1 + static_cast<int>(next() % 8);
  for (int k = 0; k < changes; ++k) {
    const std::size_t at = next() % size;
    // Separators and quotes stay, so the items keep their bounds.
    if (data[at] == ',' || data[at] == '"' || data[at] == '\r' || data[at] == '\n') continue;
    data[at] = kMapBytes[next() % sizeof kMapBytes];
  }
  return size;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder of this process's own, with the built picture beside the fuzzed data file.
  DataDir() =
      (std::filesystem::temp_directory_path() / ("botlab-round-fuzz-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(DataDir());
  std::filesystem::copy_file(std::string(BOTLAB_BUILD_DIR) + "/BOTLAB.DWG",
                             DataDir() + "/BOTLAB.DWG",
                             std::filesystem::copy_options::overwrite_existing);
  std::atexit([] { std::filesystem::remove_all(DataDir()); });
  referee::Referee referee;
  Play(BOTLAB_BUILD_DIR, 0, referee);
  ShippedMap() = G.MapStart;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(DataDir() + "/BOTLAB.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The seed follows from the bytes, so that one input is one run.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;

  referee::Referee referee;
  play::SetInvariantMode(play::InvariantMode::Abort);
  const Machine::Ending ending = Play(DataDir(), hash % 100, referee);
  // The end path, a data-file error (code 1) or the time limit; nothing else.
  if (!((ending.by == EndedBy::EndProgram && ending.code == 0) ||
        (ending.by == EndedBy::Error && ending.code == 1) ||
        (ending.by == EndedBy::Until && ending.code == 0)))
    __builtin_trap();
  // A failed call of the machine's services (recorded by the error policy, which lets the
  // run go on) is a fault too, unless the run went to the end path because of it at start-up.
  if (G.ErrNum != 0 && ending.by != EndedBy::EndProgram) __builtin_trap();
  // A rule broken on the shipped floors.
  if (!referee.Objection().empty() && FloorsAsShipped()) {
    std::fprintf(stderr, "the referee objects: %s\n", referee.Objection().c_str());
    __builtin_trap();
  }
  return 0;
}
