// The SDL audio path: the device callback renders the tone queue's timeline with the square
// synthesiser, running a fixed lag behind the platform clock.
//
// Timing: each callback renders the clock times [r, r + n / rate), where r follows
// now() - kLagSeconds. The lag is one device buffer and a little more, so a tone that starts
// "now" (as every tone on an idle queue does) is never cut at its front by a buffer already
// rendered; what the user hears is the timeline delayed by that lag plus the device's own
// buffering. r advances by whole buffers and is only nudged toward the clock (or reset after a
// stall), so the wave stays continuous.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/SquareSynth.h"
#include "platform/ToneQueue.h"

namespace {

constexpr int kBufferSamples = 256;  // 5.3 ms at 48 kHz
constexpr double kLagSeconds = kBufferSamples / 48000.0 + 0.002;
constexpr double kResyncSeconds = 0.03;  // further off than this: jump to the clock
constexpr double kNudge = 0.05;          // part of a smaller error taken up per buffer

}  // namespace

struct SdlAudio::Impl {
  SDL_AudioDeviceID device = 0;
  ToneQueue* queue = nullptr;
  std::function<double()> now;
  SquareSynth synth;
  std::size_t next = 0;  // index of the next event to take from the queue
  bool started = false;
  double renderTime = 0;
  std::vector<float> buffer;
  std::vector<ToneEvent> fresh;  // events picked up in one callback

  void Fill(std::int16_t* out, int samples) {
    const double target = now() - kLagSeconds;
    if (!started || std::abs(renderTime - target) > kResyncSeconds) {
      renderTime = target;
      started = true;
    } else {
      renderTime += (target - renderTime) * kNudge;
    }
    fresh.clear();
    next = queue->TakeEvents(next, fresh);
    for (const ToneEvent& e : fresh) synth.Add(e);
    if (buffer.size() < static_cast<std::size_t>(samples)) buffer.resize(samples);
    synth.Render(renderTime, buffer.data(), static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) out[i] = SquareSynth::ToPcm16(buffer[i]);
    renderTime += static_cast<double>(samples) / synth.SampleRate();
  }

  static void Callback(void* user, Uint8* stream, int bytes) {
    static_cast<Impl*>(user)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                   bytes / static_cast<int>(sizeof(std::int16_t)));
  }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(ToneQueue& queue, std::function<double()> now) {
  Close();
  // The audio path takes events as they come; the queue need not keep the whole run.
  queue.SetKeepHistory(false);
  impl_->queue = &queue;
  impl_->now = std::move(now);
  impl_->synth.Reset();
  impl_->next = queue.EventCount();
  impl_->started = false;
  SDL_AudioSpec want{};
  want.freq = SquareSynth::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device wants behind the callback.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (impl_->device == 0) return false;
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}

void SdlAudio::Close() {
  if (impl_ && impl_->device != 0) {
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
  }
}
