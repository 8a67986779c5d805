#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "hosts/Demo.h"
#include "hosts/Keystrokes.h"
#include "hosts/web/DomKeys.h"
#include "platform/Ega.h"
#include "platform/ToneQueue.h"

namespace {

// The longest the game may run without giving the page a turn, so that it stays responsive
// even through a long stretch of drawing.
constexpr double kLongestBusySeconds = 0.1;

WebHost* gHost = nullptr;

// The page's side lives in the page's script (window.botlab); these are the calls into it.
EM_JS(double, PageTimeOfDaySeconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(void, PageShowFrame, (const std::uint8_t* rgba, int width, int height), {
  window.botlab.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, PageToggleFullScreen, (), { window.botlab.toggleFullScreen(); });
EM_JS(void, PageStartAudio, (), { window.botlab.startAudio(); });
EM_JS(void, PageShowDemo, (int playing, const char* banner, const char* note),
      { window.botlab.showDemo(Boolean(playing), UTF8ToString(banner), UTF8ToString(note)); });

int OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  const DomKey key{event->code,         event->key,         event->shiftKey != 0,
                   event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0};
  return static_cast<WebHost*>(host)->KeyDown(key, event->repeat != 0) ? 1 : 0;
}

int OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* host) {
  static_cast<WebHost*>(host)->KeyUp(event->code);
  return 0;
}

int OnBlur(int, const EmscriptenFocusEvent*, void* host) {
  static_cast<WebHost*>(host)->LoseFocus();
  return 0;
}

}  // namespace

// The page's audio node calls these.
extern "C" {
EMSCRIPTEN_KEEPALIVE void BotlabStartAudio(int sampleRate, int bufferSamples) {
  if (gHost != nullptr) gHost->StartAudio(sampleRate, bufferSamples);
}
EMSCRIPTEN_KEEPALIVE float* BotlabRenderAudio(int samples) {
  return gHost != nullptr ? gHost->RenderAudio(samples) : nullptr;
}
}

WebHost::WebHost(int seed)
    : seed_(seed), startSeconds_(PageTimeOfDaySeconds()), startMs_(emscripten_get_now()) {
  gHost = this;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnKeyUp);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnBlur);
}

void WebHost::Attach(Ega& ega, ToneQueue& tones) {
  ega_ = &ega;
  tones_ = &tones;
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, nullptr);
  gHost = nullptr;
}

double WebHost::Now() { return startSeconds_ + (emscripten_get_now() - startMs_) / 1000.0; }

std::int64_t WebHost::SeedOverride() const { return seed_; }

std::string WebHost::DataDirectory() const { return "/data"; }

void WebHost::SetKeySource(std::function<std::string()> source) {
  if (source) {
    keys_.feed().SetSource(std::move(source));
  } else {
    keys_.feed().Stop();
  }
  PageShowDemo(keys_.feed().Active() ? 1 : 0, demo::kBanner, "");
}

void WebHost::WaitUntil(double deadline, bool wakeOnKey) {
  const std::uint64_t keysBefore = keys_.Arrived();
  // The demo's key due before the deadline ends the wait then, so that the next poll can
  // type it (as the headless host's wait does).
  if (wakeOnKey) deadline = keys_.WakeAt(Now(), deadline);
  for (;;) {
    const double now = Now();
    Repeat(now);
    PresentIfDue(now);
    // The demo's key typed at the last poll arrives now.
    if (wakeOnKey) keys_.TypePending();
    if (wakeOnKey && keys_.Arrived() != keysBefore) return;
    if (now >= deadline) return;
    Sleep(std::min(deadline - now, NextWake(now)));
  }
}

void WebHost::BeforePoll(bool bufferEmpty) {
  const double now = Now();
  Repeat(now);
  PresentIfDue(now);
  keys_.Poll(now, bufferEmpty && KeyboardBufferEmpty());
  if (now - lastYield_ > kLongestBusySeconds) Sleep(0);
}

void WebHost::Sleep(double seconds) {
  // Whole milliseconds, rounded up so that we wake at or just after the deadline.
  emscripten_sleep(static_cast<unsigned>(std::ceil(std::max(seconds, 0.0) * 1000.0)));
  lastYield_ = Now();
}

bool WebHost::KeyDown(const DomKey& key, bool autoRepeat) {
  if (key.alt && (key.code == "Enter" || key.code == "NumpadEnter")) {
    if (!autoRepeat) PageToggleFullScreen();
    return true;
  }
  const std::string keystroke = KeystrokeFor(DomKeyPress(key));
  if (keystroke.empty()) return false;
  // Browser shortcuts (Ctrl+R, F5, F11, F12) keep working; every other key is the game's.
  const bool functionKey =
      key.code.size() >= 2 && key.code[0] == 'F' && key.code[1] >= '1' && key.code[1] <= '9';
  const bool gameKey = !key.ctrl && !key.meta && !functionKey;
  if (autoRepeat) return gameKey;  // our own typematic repeat stands in for the system's
  PageStartAudio();
  // The first key while the demo plays only takes the robot over.
  if (demo::TakeOver(keys_.feed())) {
    PageShowDemo(0, demo::kBanner, demo::kTakenOver);
    return gameKey;
  }
  keys_.Type(keystroke);
  typematic_.Press(std::string(key.code), keystroke, Now());
  return gameKey;
}

void WebHost::KeyUp(const std::string& code) { typematic_.Release(code); }

void WebHost::LoseFocus() { typematic_.Release(); }  // a key released elsewhere must not repeat

void WebHost::Repeat(double now) { keys_.Type(typematic_.Due(now)); }

double WebHost::NextWake(double now) const {
  if (ega_ == nullptr) return FramePacer::kLongestSleepSeconds;
  return pacer_.UntilWake(now, ega_->Generation() != shownGeneration_, ega_->CursorShown(),
                          typematic_.Until(now, FramePacer::kLongestSleepSeconds));
}

void WebHost::PresentIfDue(double now) {
  if (ega_ == nullptr) return;
  const bool blink = ega_->CursorShown() && Ega::BlinkOnAt(now);
  const bool changed =
      !shownOnce_ || ega_->Generation() != shownGeneration_ || blink != shownBlink_;
  if (pacer_.Due(changed, now)) Present(now, blink);
}

void WebHost::ShowLast() {
  if (ega_ != nullptr) Present(Now(), false);
}

void WebHost::Present(double now, bool blink) {
  std::vector<std::uint8_t> rgb = ega_->RenderRgb(blink);
  shownGeneration_ = ega_->Generation();
  shownBlink_ = blink;
  pacer_.Presented(now);
  // A new generation often draws what was there already: then the page already shows it.
  if (shownOnce_ && rgb == shownRgb_) return;
  const int w = ega_->Width();
  const int h = ega_->Height();
  rgba_.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
    rgba_[j] = rgb[i];
    rgba_[j + 1] = rgb[i + 1];
    rgba_[j + 2] = rgb[i + 2];
    rgba_[j + 3] = 255;
  }
  PageShowFrame(rgba_.data(), w, h);
  shownRgb_ = std::move(rgb);
  shownOnce_ = true;
}

void WebHost::StartAudio(int sampleRate, int bufferSamples) {
  if (tones_ == nullptr) return;
  // The audio path takes events as they come; the queue need not keep the whole run.
  tones_->SetKeepHistory(false);
  renderer_ = std::make_unique<ToneRenderer>(
      sampleRate, static_cast<double>(bufferSamples) / sampleRate + 0.005);
  renderer_->Start(*tones_);
  audio_.assign(static_cast<std::size_t>(bufferSamples), 0.0f);
}

float* WebHost::RenderAudio(int samples) {
  if (!renderer_ || samples <= 0) return nullptr;
  if (audio_.size() < static_cast<std::size_t>(samples)) audio_.resize(samples);
  renderer_->Render(Now(), audio_.data(), static_cast<std::size_t>(samples));
  return audio_.data();
}
