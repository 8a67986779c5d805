// The speaker of the page's audio worklet: the square synthesiser the window and the WAV
// writer sound with, compiled on its own into a small WebAssembly module that the worklet
// runs on the browser's audio thread. The page posts it the tone events as the game queues
// them; it renders them by the game's clock, so a busy page neither shifts nor drops a tone.
#include <emscripten.h>

#include <array>

#include "hosts/SquareSynth.h"

namespace {

// One render quantum of Web Audio, and a little room.
constexpr int kMostSamples = 1024;

SquareSynth* gSynth = nullptr;
std::array<float, kMostSamples> gOut{};

}  // namespace

extern "C" {

// Starts afresh at `sampleRate`, forgetting every tone.
EMSCRIPTEN_KEEPALIVE void SpeakerStart(int sampleRate) {
  delete gSynth;
  gSynth = new SquareSynth(sampleRate);
}

// A tone of the game's, on its clock (seconds); `silent` for a rest.
EMSCRIPTEN_KEEPALIVE void SpeakerAdd(double start, double length, int frequency, int silent) {
  if (gSynth != nullptr) gSynth->Add(ToneEvent{start, length, frequency, silent != 0});
}

// Renders `count` samples from clock time `t` and returns where they are.
EMSCRIPTEN_KEEPALIVE float* SpeakerRender(double t, int count) {
  if (count > kMostSamples) count = kMostSamples;
  if (gSynth == nullptr || count <= 0) return gOut.data();
  gSynth->Render(t, gOut.data(), static_cast<std::size_t>(count));
  return gOut.data();
}
}
