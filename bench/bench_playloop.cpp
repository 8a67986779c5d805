// Speed of the play loop on the headless host.
//
// PlayLoopBusy: passes per second of real time while a scripted player walks, calls the car
// and moves lifts (the walk and car pauses cost virtual time only, so this is the loop's own
// work plus its drawing).
// PlayLoopIdle: a round with no key pressed. The loop rests until each clock tick, so it
// makes about 18 passes per second of play (plus the Rover's steps); the counter
// "cpu_share_of_a_core" is the real CPU time spent per second of play, an estimate of the
// idle load of the windowed game without its presentation.
//
// The data files are read from BOTLAB_DATA_DIR, or the current directory (the build tree).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "assets/Assets.h"
#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "play/Play.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "state/GameState.h"
#include "ui/Ui.h"

namespace {

HeadlessConfig BenchConfig(double untilSeconds) {
  HeadlessConfig config;
  const char* dir = std::getenv("BOTLAB_DATA_DIR");
  config.dataDir = dir ? dir : ".";
  config.untilSeconds = untilSeconds;
  return config;
}

// A headless host and the machine on it, for one round.
struct HeadlessMachine {
  HeadlessHost host;
  Machine machine{host};
  explicit HeadlessMachine(double untilSeconds) : host(BenchConfig(untilSeconds)) {}
};

// Counts the play loop's passes for as long as it lives.
struct PassCounter {
  std::uint64_t passes = 0;
  PassCounter() {
    play::SetPassHook([this] { ++passes; });
  }
  ~PassCounter() { play::SetPassHook(nullptr); }
};

// Start-up without the title, sound off, and a round opened on a fixed seed.
bool OpenGame(int seed) {
  ResetProgram();
  play::SetInvariantMode(play::InvariantMode::Off);
  std::string dataFileProblem;
  if (!StartUp(dataFileProblem)) return false;
  SetUpDisplay();
  G.SoundSetting = 0;
  SeedRandom(static_cast<std::uint32_t>(seed));
  SetUpRound();
  OpenRound();
  return true;
}

void PlayLoopBusy(benchmark::State& state) {
  std::string script;
  for (int k = 0; k < 20; ++k) script += "Left Left Left 5 B Right Right Right 2 H Tab ShiftTab ";
  script += "Esc";
  PassCounter counter;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessMachine machine(24 * 3600.0);
    if (!OpenGame(7)) {
      state.SkipWithError("the data files cannot be read");
      return;
    }
    G.BatteryCharge = 1000000;  // every key's cost paid, so the round lasts the script
    machine.host.SetKeyScript(script);
    state.ResumeTiming();
    RunPlayLoop();
  }
  const std::uint64_t passes = counter.passes;
  state.counters["passes_per_round"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
  state.counters["passes_per_second"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayLoopBusy)->Unit(benchmark::kMillisecond);

void PlayLoopIdle(benchmark::State& state) {
  constexpr double kPlaySeconds = 120;
  double cpu = 0, played = 0;
  PassCounter counter;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessMachine machine(24 * 3600.0);
    if (!OpenGame(11)) {
      state.SkipWithError("the data files cannot be read");
      return;
    }
    machine.host.SetKeyScript("+" + std::to_string(static_cast<int>(kPlaySeconds)) + " Esc");
    const double start = machine.host.Elapsed();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    RunPlayLoop();
    const auto t1 = std::chrono::steady_clock::now();
    cpu += std::chrono::duration<double>(t1 - t0).count();
    played += machine.host.Elapsed() - start;
  }
  const std::uint64_t passes = counter.passes;
  state.counters["cpu_share_of_a_core"] = played > 0 ? cpu / played : 0;
  state.counters["passes_per_played_second"] =
      played > 0 ? static_cast<double>(passes) / played : 0;
}
BENCHMARK(PlayLoopIdle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
