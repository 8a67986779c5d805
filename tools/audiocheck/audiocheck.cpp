// Plays a known run of tones through the SDL audio path and measures what came out. Meant for
// SDL's disk driver, which writes the device's samples to a file at the pace of playback:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw audiocheck out.raw
//
// For each tone it reports the delay from the tone's start on the clock to its first sound in
// the output (the latency a player hears, as the disk driver "plays" each buffer as it writes
// it), the measured pitch, and gaps inside the tone; then the output's pace against the clock
// (underruns show as a shortfall). Exits non-zero when a latency exceeds 25 ms, a pitch is off
// or a gap is found.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "hosts/sdl/SdlAudio.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "platform/ToneQueue.h"

namespace {

using Steady = std::chrono::steady_clock;

// A host that is only a clock: seconds since midnight as the game sees them, from a steady
// clock, and real waits.
class ClockHost : public Host {
 public:
  ClockHost() : start_(Steady::now()) {}
  double Now() override {
    return 36000.0 + std::chrono::duration<double>(Steady::now() - start_).count();
  }
  void WaitUntil(double deadline, bool) override {
    const double wait = deadline - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  void BeforePoll(bool) override {}

 private:
  Steady::time_point start_;
};

constexpr int kRate = 48000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=F audiocheck F\n");
    return 2;
  }
  const char* file = argv[1];
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audiocheck: no audio: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("audio driver: %s\n", SDL_GetCurrentAudioDriver());
  ClockHost host;
  ToneQueue queue(&host);
  // The audio callback asks the clock once per buffer: those times say when each buffer was
  // handed to the device (the disk driver writes it at once and then plays it out).
  std::vector<double> calls(1 << 16);
  std::atomic<std::size_t> callCount = 0;
  SdlAudio audio;
  if (!audio.Open(queue, [&] {
        const double t = host.Now();
        const std::size_t n = callCount.load();
        if (n < calls.size()) {
          calls[n] = t;
          callCount.store(n + 1);
        }
        return t;
      })) {
    std::fprintf(stderr, "audiocheck: no device opened\n");
    return 1;
  }
  const double opened = host.Now();

  // Ten tones of 0.1 s, a quarter second apart, each started on an idle queue ("now"), and a
  // closing sweep of short tones back to back in the background.
  struct Sent {
    double start;
    int hz;
    double length;
  };
  std::vector<Sent> sent;
  for (int k = 0; k < 10; ++k) {
    host.WaitUntil(opened + 0.3 + 0.25 * k + 0.0013 * k, false);  // land anywhere in a buffer
    const int hz = 300 + 150 * k;
    queue.Tone(hz, 0.1 * kTicksPerSecond);
    sent.push_back({queue.EventsSince(queue.EventCount() - 1).at(0).start, hz, 0.1});
  }
  host.WaitUntil(opened + 3.0, false);
  queue.Music("MB");
  for (int f = 1000; f <= 2200; f += 10) queue.Tone(f, 50.0 / f);
  host.WaitUntil(opened + 3.5, false);
  audio.Close();
  const double closed = host.Now();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> samples;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
  std::printf("samples: %zu (%.3f s) over %.3f s of clock\n", samples.size(),
              static_cast<double>(samples.size()) / kRate, closed - opened);

  const std::size_t buffers = callCount.load();
  if (buffers == 0 || samples.size() % buffers != 0) {
    std::printf("cannot match %zu samples to %zu buffers\n", samples.size(), buffers);
    return 1;
  }
  const std::size_t perBuffer = samples.size() / buffers;
  std::printf("buffers: %zu of %zu samples\n", buffers, perBuffer);
  // The clock time at which a sample was played: its buffer's hand-over, then its place in it.
  auto playedAt = [&](std::size_t index) {
    return calls[index / perBuffer] + static_cast<double>(index % perBuffer) / kRate;
  };

  bool ok = true;
  std::size_t from = 0;
  const int threshold = 300;  // about 3 % of the tone's level
  double worst = 0;
  for (const Sent& s : sent) {
    std::size_t on = from;
    while (on < samples.size() && std::abs(samples[on]) < threshold) ++on;
    if (on >= samples.size()) {
      std::printf("%5d Hz: not found\n", s.hz);
      ok = false;
      break;
    }
    const double latency = playedAt(on) - s.start;
    worst = std::max(worst, latency);
    // Pitch from rising zero crossings over the middle of the tone, and gaps inside it.
    const std::size_t a = on + kRate / 100, b = on + static_cast<std::size_t>(0.09 * kRate);
    double first = -1, last = -1;
    int crossings = 0, longestQuiet = 0, quiet = 0;
    for (std::size_t i = a; i < b && i < samples.size(); ++i) {
      if (samples[i - 1] < 0 && samples[i] >= 0) {
        const double at = static_cast<double>(i - 1) +
                          samples[i - 1] / static_cast<double>(samples[i - 1] - samples[i]);
        if (first < 0) {
          first = at;
        } else {
          ++crossings;
        }
        last = at;
      }
      quiet = std::abs(samples[i]) < threshold / 4 ? quiet + 1 : 0;
      longestQuiet = std::max(longestQuiet, quiet);
    }
    const double hz = crossings > 0 ? crossings * kRate / (last - first) : 0;
    const bool gap = longestQuiet > 8;
    std::printf("%5d Hz: latency %.1f ms, measured %.1f Hz%s\n", s.hz, latency * 1000, hz,
                gap ? ", GAP" : "");
    if (latency > 0.025 || std::abs(hz - s.hz) > s.hz * 0.002 || gap) ok = false;
    from = on + static_cast<std::size_t>(s.length * kRate) + kRate / 50;
  }
  // The closing sweep: 121 tones of 1.3 to 2.7 ms must sound as one unbroken whistle.
  {
    std::size_t on = from;
    while (on < samples.size() && std::abs(samples[on]) < threshold) ++on;
    const std::size_t end = std::min(samples.size(), on + static_cast<std::size_t>(0.2 * kRate));
    int quiet = 0, longestQuiet = 0;
    for (std::size_t i = on; i < end; ++i) {
      quiet = std::abs(samples[i]) < threshold / 4 ? quiet + 1 : 0;
      longestQuiet = std::max(longestQuiet, quiet);
    }
    const bool found = on < samples.size();
    std::printf("sweep: %s, longest quiet run %d samples\n", found ? "found" : "not found",
                longestQuiet);
    if (!found || longestQuiet > 8) ok = false;
  }
  const double pace = static_cast<double>(samples.size()) / kRate / (closed - opened);
  std::printf("worst latency %.1f ms; output pace %.4f of the clock\n", worst * 1000, pace);
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
