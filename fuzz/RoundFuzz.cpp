// libFuzzer target for a whole run of the game on a mutated BOTLAB.DAT: start-up, the title
// answered, a round opened and played with a short key script, given up, and the end
// answered, on the headless host within a bounded virtual time. Whatever the file holds,
// the run must end (by the end path, a data-file error or the time limit) without crashing,
// hanging or breaking the round's invariant, which aborts at its first violation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Machine.h"
#include "platform/headless/HeadlessHost.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"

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

}  // namespace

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

  HeadlessConfig config;
  config.seed = static_cast<int>(hash % 100);
  config.dataDir = DataDir();
  config.untilSeconds = 150;
  HeadlessHost host(config);
  host.SetKeyScript(kKeys);
  Machine machine(host);
  play::SetInvariantMode(play::InvariantMode::Abort);
  const Machine::Ending ending = machine.Run(RunProgram);
  // The end path, a data-file error (code 1) or the time limit; nothing else.
  if (!((ending.by == EndedBy::EndProgram && ending.code == 0) ||
        (ending.by == EndedBy::Error && ending.code == 1) ||
        (ending.by == EndedBy::Until && ending.code == 0)))
    __builtin_trap();
  return 0;
}
