// Audio render cost: how long the synthesiser takes for one second of sound, in the shapes
// the game makes (a steady tone, the sweeps' run of very short tones, the title tune, and
// silence). The "core_share" counter is the part of one core that real-time playback takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hosts/SquareSynth.h"
#include "platform/MusicParser.h"
#include "platform/Services.h"

namespace {

constexpr double kT0 = 36000;

std::vector<ToneEvent> Steady() { return {{kT0, 2.0, 440, false}}; }

std::vector<ToneEvent> Sweeps() {
  std::vector<ToneEvent> out;
  double t = kT0;
  while (t < kT0 + 2) {
    for (int f = 2200; f >= 1000 && t < kT0 + 2; f -= 20) {
      out.push_back({t, 50.0 / f / kTicksPerSecond, f, false});
      t += out.back().length;
    }
  }
  return out;
}

std::vector<ToneEvent> Tune() {
  std::vector<ToneEvent> out;
  MusicState state;
  double t = kT0;
  while (t < kT0 + 2) {
    for (const auto& n : ParseMusic("MN T220 o1 L25 ACEo2 L7 AB FC.. o3 L16 CDEFGAB", state)) {
      if (n.soundSeconds > 0) out.push_back({t, n.soundSeconds, n.frequency, false});
      t += n.soundSeconds + n.silentSeconds;
    }
  }
  return out;
}

std::vector<ToneEvent> Silence() { return {}; }

void RenderOneSecond(benchmark::State& state, std::vector<ToneEvent> (*make)()) {
  const auto events = make();
  std::vector<float> out(256);
  constexpr int kRate = SquareSynth::kSampleRate;
  for (auto _ : state) {
    SquareSynth synth;
    for (const auto& e : events) synth.Add(e);
    // One second in device-sized buffers, as the audio callback asks for it.
    for (int done = 0; done < kRate; done += 256) {
      synth.Render(kT0 + static_cast<double>(done) / kRate, out.data(), out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRate);
  // Seconds of work per second of sound.
  state.counters["core_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderSteadyTone(benchmark::State& s) { RenderOneSecond(s, Steady); }
void BM_RenderSweeps(benchmark::State& s) { RenderOneSecond(s, Sweeps); }
void BM_RenderTune(benchmark::State& s) { RenderOneSecond(s, Tune); }
void BM_RenderSilence(benchmark::State& s) { RenderOneSecond(s, Silence); }

void BM_ParseTitleStep(benchmark::State& state) {
  MusicState music;
  for (auto _ : state) benchmark::DoNotOptimize(ParseMusic("o1 L25 BFGo2 L7 FC..", music));
}

}  // namespace

BENCHMARK(BM_RenderSteadyTone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSweeps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderTune)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSilence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTitleStep);

BENCHMARK_MAIN();
