#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "hosts/Demo.h"
#include "hosts/Keystrokes.h"
#include "hosts/WaitLoop.h"
#include "hosts/web/DomKeys.h"
#include "platform/Ega.h"
#include "platform/ToneQueue.h"

namespace {

// The data files, built into the page when it was made: the page has no file system.
struct BuiltInFile {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};
#include "WebDataFiles.inc"

// The longest the game may run without giving the page a turn, so that it stays responsive
// even through a long stretch of drawing.
constexpr double kLongestBusySeconds = 0.1;

WebHost* gHost = nullptr;

// The page's side lives in the page's script (window.botlab); these are the calls into it.
EM_JS(double, PageTimeOfDaySeconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// Rows [first, last) of the picture changed: `rgba` holds them alone.
EM_JS(void, PageShowFrame, (const std::uint8_t* rgba, int width, int height, int first, int last), {
  window.botlab.showFrame(HEAPU8.subarray(rgba, rgba + width * (last - first) * 4), width, height,
                          first);
});
EM_JS(void, PageToggleFullScreen, (), { window.botlab.toggleFullScreen(); });
EM_JS(void, PageStartAudio, (), { window.botlab.startAudio(); });
EM_JS(void, PageShowDemo, (int playing, const char* banner, const char* note),
      { window.botlab.showDemo(Boolean(playing), UTF8ToString(banner), UTF8ToString(note)); });
EM_JS(void, PageDownloadRecording, (const char* text),
      { window.botlab.downloadRecording(UTF8ToString(text)); });
EM_JS(void, PageShowPaused, (int paused, int byPlayer),
      { window.botlab.showPaused(paused != 0, byPlayer != 0); });
EM_JS(void, PageTyped, (const char* keystroke, int length),
      { window.botlab.typed(Array.from(HEAPU8.subarray(keystroke, keystroke + length))); });
EM_JS(void, PageSpeakerTones, (const double* events, int count, double now), {
  window.botlab.speakerTones(HEAPF64.subarray(events >> 3, (events >> 3) + count * 4), now);
});
// A sleep of the page that a key, a touch or a change of pause ends early (PageWake): the
// game hears of a key at once, not at the end of the wait it was in.
EM_JS(void, PageSleep, (double ms), {
  Asyncify.handleSleep(function(wakeUp) {
    let done = false;
    const wake = function() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      if (window.botlab.wake == wake) window.botlab.wake = null;
      wakeUp();
    };
    const timer = setTimeout(wake, ms);
    window.botlab.wake = wake;
  });
});
// Called from an event handler, while the game sleeps: it resumes once the handler is done.
EM_JS(void, PageWake, (), {
  const wake = window.botlab.wake;
  if (wake) Promise.resolve().then(wake);
});

int OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* host) {
  const DomKey key{event->code,         event->key,         event->shiftKey != 0,
                   event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0};
  return static_cast<WebHost*>(host)->KeyDown(key, event->repeat != 0) ? 1 : 0;
}

int OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* host) {
  static_cast<WebHost*>(host)->KeyUp(event->code);
  return 0;
}

bool IsArrow(std::string_view code) {
  return code == "ArrowUp" || code == "ArrowDown" || code == "ArrowLeft" || code == "ArrowRight";
}

}  // namespace

// The page's script calls these.
extern "C" {
EMSCRIPTEN_KEEPALIVE void BotlabStartAudio(int sampleRate, int bufferSamples) {
  if (gHost != nullptr) gHost->StartAudio(sampleRate, bufferSamples);
}
EMSCRIPTEN_KEEPALIVE float* BotlabRenderAudio(int samples) {
  return gHost != nullptr ? gHost->RenderAudio(samples) : nullptr;
}
EMSCRIPTEN_KEEPALIVE void BotlabSpeakerStarted() {
  if (gHost != nullptr) gHost->SpeakerStarted();
}
EMSCRIPTEN_KEEPALIVE void BotlabTouch(int down, const char* code, const char* key, int shift) {
  if (gHost == nullptr) return;
  if (down != 0) {
    gHost->TouchDown(DomKey{code, key, shift != 0});
  } else {
    gHost->TouchUp(code);
  }
}
// The game's clock, for the browser test to see it stand still while paused.
EMSCRIPTEN_KEEPALIVE void BotlabSaveRecording() {
  if (gHost != nullptr) gHost->SaveRecording();
}
EMSCRIPTEN_KEEPALIVE double BotlabClock() { return gHost != nullptr ? gHost->Now() : -1; }
EMSCRIPTEN_KEEPALIVE void BotlabAway(int away) {
  if (gHost != nullptr) gHost->SetAway(away != 0);
}
// The page's own Pause key, and its help shown or put away.
EMSCRIPTEN_KEEPALIVE void BotlabTogglePause() {
  if (gHost != nullptr) gHost->TogglePause();
}
EMSCRIPTEN_KEEPALIVE void BotlabHelp(int shown) {
  if (gHost != nullptr) gHost->SetHelpShown(shown != 0);
}
}

WebHost::WebHost(int seed)
    : seed_(seed), startSeconds_(PageTimeOfDaySeconds()), startMs_(emscripten_get_now()) {
  gHost = this;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, OnKeyUp);
}

void WebHost::Attach(Ega& ega, ToneQueue& tones) {
  ega_ = &ega;
  tones_ = &tones;
}

WebHost::~WebHost() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, nullptr);
  gHost = nullptr;
}

double WebHost::RealSeconds() const { return (emscripten_get_now() - startMs_) / 1000.0; }

double WebHost::Now() { return startSeconds_ + clock_.Now(RealSeconds()); }

std::int64_t WebHost::SeedOverride() const { return seed_; }

// The data files are not on a disk; the name only stands in the (never expected) message
// for one that is not built in.
std::string WebHost::DataDirectory() const { return "built-in"; }

bool WebHost::ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                           std::size_t maxBytes) const {
  for (const BuiltInFile& file : kBuiltInFiles) {
    if (name != file.name) continue;
    bytes.assign(file.bytes, file.bytes + std::min(file.size, maxBytes));
    return true;
  }
  bytes.clear();
  return false;
}

void WebHost::SetKeySource(std::function<std::string()> source) {
  if (source) {
    keys_.feed().SetSource(std::move(source));
  } else {
    keys_.feed().Stop();
  }
  PageShowDemo(keys_.feed().Active() ? 1 : 0, demo::kBanner, "");
}

void WebHost::WaitUntil(double deadline, bool wakeOnKey) {
  WaitLoop(*this, keys_, deadline, wakeOnKey);
}

double WebHost::Tend() {
  const double real = RealSeconds();
  Repeat(real);
  FeedSpeaker();
  PresentIfDue(real);
  return real;
}

void WebHost::BeforePoll(bool bufferEmpty) {
  HoldWhilePaused();
  const double real = RealSeconds();
  Repeat(real);
  FeedSpeaker();
  PresentIfDue(real);
  keys_.Poll(Now(), bufferEmpty && KeyboardBufferEmpty());
  if (real - lastYield_ > kLongestBusySeconds) Sleep(0);
}

void WebHost::HoldWhilePaused() {
  while (Paused()) {
    const double real = RealSeconds();
    PresentIfDue(real);
    Sleep(NextWake(real));
  }
}

void WebHost::Sleep(double seconds) {
  // Whole milliseconds, rounded up so that we wake at or just after the deadline.
  PageSleep(std::ceil(std::max(seconds, 0.0) * 1000.0));
  lastYield_ = RealSeconds();
}

bool WebHost::KeyDown(const DomKey& key, bool autoRepeat) {
  if (key.alt && (key.code == "Enter" || key.code == "NumpadEnter")) {
    if (!autoRepeat) PageToggleFullScreen();
    return true;
  }
  // Pause, and P where a keyboard has no Pause key (P is no key of the game).
  const bool plain = !key.ctrl && !key.alt && !key.meta;
  if (key.code == "Pause" || (key.code == "KeyP" && plain)) {
    if (!autoRepeat) TogglePause();
    return true;
  }
  // Ctrl+S saves the session's recording rather than the page.
  if (key.ctrl && key.code == "KeyS") {
    if (!autoRepeat) SaveRecording();
    return true;
  }
  const std::string keystroke = KeystrokeFor(DomKeyPress(key));
  if (keystroke.empty()) return false;
  // Browser shortcuts (Ctrl+R, F5, F11, F12) keep working; every other key is the game's.
  const bool functionKey =
      key.code.size() >= 2 && key.code[0] == 'F' && key.code[1] >= '1' && key.code[1] <= '9';
  const bool gameKey = !key.ctrl && !key.meta && !functionKey;
  // Our own typematic repeat stands in for the system's; a paused game takes no key.
  if (autoRepeat || Paused()) return gameKey;
  PageStartAudio();
  // The first key while the demo plays only takes the robot over.
  if (demo::TakeOver(keys_.feed())) {
    PageShowDemo(0, demo::kBanner, demo::kTakenOver);
    return gameKey;
  }
  Type(keystroke);
  typematic_.Press(std::string(key.code), keystroke, RealSeconds());
  return gameKey;
}

void WebHost::KeyUp(const std::string& code) { typematic_.Release(code); }

void WebHost::SaveRecording() {
  if (recording_) PageDownloadRecording(recording_().c_str());
}

void WebHost::TouchDown(const DomKey& key) {
  const std::string keystroke = KeystrokeFor(DomKeyPress(key));
  if (keystroke.empty() || Paused()) return;
  if (demo::TakeOver(keys_.feed())) {
    PageShowDemo(0, demo::kBanner, demo::kTakenOver);
    return;
  }
  Type(keystroke);
  if (IsArrow(key.code)) typematic_.Press(std::string(key.code), keystroke, RealSeconds());
}

void WebHost::TouchUp(const std::string& code) { typematic_.Release(code); }

void WebHost::SetAway(bool away) {
  if (away) typematic_.Release();  // a key released elsewhere must not repeat
  away_ = away;
  SyncPause();
}

void WebHost::TogglePause() {
  playerPaused_ = !playerPaused_;
  SyncPause();
}

void WebHost::SetHelpShown(bool shown) {
  helpShown_ = shown;
  SyncPause();
}

void WebHost::SyncPause() {
  const bool paused = Paused();
  if (paused != clock_.Paused()) {
    if (paused) {
      clock_.Pause(RealSeconds());
    } else {
      clock_.Resume(RealSeconds());
    }
    typematic_.Release();
  }
  PageShowPaused(paused ? 1 : 0, playerPaused_ ? 1 : 0);
  PageWake();
}

void WebHost::Type(const std::string& keystroke) {
  keys_.Type(keystroke);
  PageTyped(keystroke.data(), static_cast<int>(keystroke.size()));
  PageWake();
}

void WebHost::Repeat(double now) {
  const std::string keystroke = typematic_.Due(now);
  if (!keystroke.empty()) Type(keystroke);
}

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
  if (ega_ != nullptr) Present(RealSeconds(), false);
}

void WebHost::Present(double now, bool blink) {
  shownGeneration_ = ega_->Generation();
  shownBlink_ = blink;
  pacer_.Presented(now);
  // The page gets the rows from the first that differs from the picture it shows to the last;
  // a new generation often draws what was there already, and then the page already shows it.
  const bool changed = shown_.Update(*ega_, blink);
  shownOnce_ = true;
  if (!changed) return;
  const int w = shown_.Width();
  const auto at = [w](int y) { return static_cast<std::ptrdiff_t>(y) * w; };
  const int first = shown_.Runs().front().first;
  const int last = shown_.Runs().back().second + 1;
  const std::uint32_t* shown = shown_.Pixels();
  // The page's ImageData takes R, G, B, A bytes: 0xAABBGGRR words on WebAssembly, which is
  // little-endian.
  rows_.resize(static_cast<std::size_t>(at(last) - at(first)));
  std::transform(shown + at(first), shown + at(last), rows_.begin(), [](std::uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  });
  PageShowFrame(reinterpret_cast<const std::uint8_t*>(rows_.data()), w, ega_->Height(), first,
                last);
}

void WebHost::SpeakerStarted() {
  if (tones_ == nullptr || speaker_) return;
  // The worklet takes events as they come; the queue need not keep the whole run. What is
  // queued already and still sounding is heard from now on: music queued ahead plays on.
  tones_->SetKeepHistory(false);
  speakerNext_ = 0;
  speaker_ = true;
  FeedSpeaker();
}

void WebHost::FeedSpeaker() {
  if (!speaker_ || tones_->EventCount() == speakerNext_) return;
  std::vector<ToneEvent> fresh;
  speakerNext_ = tones_->TakeEvents(speakerNext_, fresh);
  const double now = Now();
  speakerBatch_.clear();
  for (const ToneEvent& e : fresh) {
    if (e.start + e.length <= now) continue;  // over before the worklet could sound it
    speakerBatch_.insert(speakerBatch_.end(), {e.start, e.length, static_cast<double>(e.frequency),
                                               e.silent ? 1.0 : 0.0});
  }
  if (!speakerBatch_.empty())
    PageSpeakerTones(speakerBatch_.data(), static_cast<int>(speakerBatch_.size() / 4), now);
}

void WebHost::StartAudio(int sampleRate, int bufferSamples) {
  if (tones_ == nullptr) return;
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
