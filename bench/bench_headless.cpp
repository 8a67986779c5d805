// How fast the headless host runs the game: virtual seconds per real second over whole
// scripted runs (the goal is at least 1000 times real time, so that the tests and the
// acceptance runs of an hour of play take seconds).
//
// Run from the build folder (the data files are looked for beside this program).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Host.h"
#include "shell/Shell.h"
#include "state/GameState.h"

namespace {

std::string DataDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && std::filesystem::exists(exe.parent_path() / "BOTLAB.DAT")) {
    return exe.parent_path().string();
  }
  return ".";
}

// One run of the program from start to the end of its time; returns the virtual seconds.
double OneRun(const std::string& script, double untilSeconds, bool playDisplay) {
  HeadlessConfig config;
  config.seed = 3;
  config.dataDir = DataDir();
  config.untilSeconds = untilSeconds;
  config.playDisplay = playDisplay;
  HeadlessHost host(config);
  host.SetKeyScript(script);
  Machine machine(host);
  machine.Run(RunProgram);
  return host.Elapsed();
}

void Measure(benchmark::State& state, const std::string& script, double untilSeconds,
             bool playDisplay = true) {
  double virtualSeconds = 0;
  for (auto _ : state) virtualSeconds += OneRun(script, untilSeconds, playDisplay);
  // With kIsRate the counter is divided by the real time: virtual seconds per real second.
  state.counters["virtual_per_real"] =
      benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  state.counters["virtual_s_per_run"] = virtualSeconds / static_cast<double>(state.iterations());
}

// A played round: sound on, a walk about the floors, the elevator and a lift called, then
// give up and decline another round.
void BM_ScriptedRound(benchmark::State& state) {
  Measure(state,
          "+6 Enter +4 Space +2 Right Right Right Right +0.5 Left Left Left 5 +3 2 +3 A A B "
          "+1 Right Right Right Down Tab Tab +5 Esc +4 n",
          900);
}
BENCHMARK(BM_ScriptedRound)->Unit(benchmark::kMillisecond);

// Nobody at the keyboard: the title waits at its question until the hour is up.
void BM_IdleHour(benchmark::State& state) { Measure(state, "", 3600); }
BENCHMARK(BM_IdleHour)->Unit(benchmark::kMillisecond);

// The shortest whole run: no play display, straight to the end path.
void BM_NoPlayDisplay(benchmark::State& state) { Measure(state, "", 60, false); }
BENCHMARK(BM_NoPlayDisplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
