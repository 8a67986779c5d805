// The SDL audio path: the device callback renders the tone queue's timeline through the
// shared renderer, one device buffer and a little more behind the platform clock.
#include "hosts/sdl/SdlAudio.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "hosts/SquareSynth.h"
#include "hosts/ToneRenderer.h"
#include "platform/ToneQueue.h"

namespace {

constexpr int kBufferSamples = 256;  // 5.3 ms at 48 kHz
constexpr double kLagSeconds = kBufferSamples / 48000.0 + 0.002;

}  // namespace

struct SdlAudio::Impl {
  SDL_AudioDeviceID device = 0;
  std::function<double()> now;
  ToneRenderer renderer{SquareSynth::kSampleRate, kLagSeconds};
  std::vector<float> buffer;
  std::atomic<bool> muted{false};
  std::atomic<bool> held{false};

  void Fill(std::int16_t* out, int samples) {
    if (held) {
      // The clock stands still: silence, and the timeline picks up where it stopped.
      std::memset(out, 0, static_cast<std::size_t>(samples) * sizeof(std::int16_t));
      return;
    }
    if (buffer.size() < static_cast<std::size_t>(samples)) buffer.resize(samples);
    renderer.Render(now(), buffer.data(), static_cast<std::size_t>(samples));
    const bool quiet = muted;
    for (int i = 0; i < samples; ++i) out[i] = quiet ? 0 : SquareSynth::ToPcm16(buffer[i]);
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
  impl_->now = std::move(now);
  impl_->renderer.Start(queue);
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

void SdlAudio::SetMuted(bool muted) { impl_->muted = muted; }

void SdlAudio::SetHeld(bool held) { impl_->held = held; }

void SdlAudio::Close() {
  if (impl_ && impl_->device != 0) {
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
  }
}
