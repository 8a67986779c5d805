#include "platform/sdl/SdlHost.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/Cp437.h"
#include "platform/Ega.h"
#include "platform/sdl/SdlKeys.h"

namespace {

// The PC's typematic defaults: the first repeat after about half a second, then about ten a
// second for as long as the key is held.
constexpr double kRepeatDelaySeconds = 0.5;
constexpr double kRepeatIntervalSeconds = 0.1;
// The card blinks its cursor every 16 frames of its 60 Hz refresh: 8 frames on, 8 off.
constexpr double kBlinkHalfSeconds = 8.0 / 60.0;
// What each display is shown as: 4:3 on the screen of the time, whatever its pixel count.
constexpr double kShownAspect = 4.0 / 3.0;
constexpr int kMaxScaledSide = 8192;

double TimeOfDaySeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const double fraction = std::chrono::duration<double>(sinceEpoch).count() -
                          std::floor(std::chrono::duration<double>(sinceEpoch).count());
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

bool HasDataFile(const std::filesystem::path& dir) {
  std::error_code error;
  return std::filesystem::is_regular_file(dir / "BOTLAB.DAT", error);
}

}  // namespace

SdlHost::SdlHost() : started_(std::chrono::steady_clock::now()), startSeconds_(TimeOfDaySeconds()) {
  // Data files: beside the player (the current directory), beside the program, or where the
  // installation put them.
  if (HasDataFile(".")) {
    dataDir_ = ".";
  } else if (char* base = SDL_GetBasePath(); base != nullptr && HasDataFile(base)) {
    dataDir_ = base;
    SDL_free(base);
  } else {
    if (base != nullptr) SDL_free(base);
    dataDir_ = BOTLAB_INSTALLED_DATA_DIR;
  }
}

SdlHost::~SdlHost() {
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  if (native_ != nullptr) SDL_DestroyTexture(native_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool SdlHost::Open(Ega& ega, std::string& error) {
  ega_ = &ega;
  window_ = SDL_CreateWindow("BotLab", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // No vertical sync: presenting must never hold the game up; we pace frames ourselves.
  renderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    frameSeconds_ = 1.0 / mode.refresh_rate;
  }
  SDL_StartTextInput();
  Present(Clock());
  return true;
}

double SdlHost::Clock() const {
  const auto elapsed = std::chrono::steady_clock::now() - started_;
  return startSeconds_ + std::chrono::duration<double>(elapsed).count();
}

double SdlHost::Now() {
  ThrowIfClosed();
  return Clock();
}

void SdlHost::ThrowIfClosed() const {
  if (closed_) throw RunStopped(RunStopped::Why::WindowClosed);
}

std::string SdlHost::DataDirectory() const { return dataDir_; }

void SdlHost::WaitUntil(double deadline, bool wakeOnKey) {
  const std::uint64_t keysBefore = keysArrived_;
  for (;;) {
    PumpEvents();
    ThrowIfClosed();
    const double now = Clock();
    Repeat(now);
    PresentIfDue(now);
    if (wakeOnKey && keysArrived_ != keysBefore) return;
    if (now >= deadline) return;
    const double sleep = std::min(deadline - now, NextWake(now));
    // Whole milliseconds, rounded up so that we wake at or just after the deadline.
    const int ms = std::max(1, static_cast<int>(std::ceil(sleep * 1000.0)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 0) HandleEvent(event);
  }
}

void SdlHost::BeforePoll(bool) {
  PumpEvents();
  ThrowIfClosed();
  const double now = Clock();
  Repeat(now);
  PresentIfDue(now);
}

void SdlHost::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlHost::Type(const std::string& keystroke, SDL_Scancode scancode, bool repeats) {
  if (keystroke.empty()) return;
  PushKeystroke(keystroke);
  ++keysArrived_;
  if (repeats) {
    held_ = scancode;
    heldKeystroke_ = keystroke;
    nextRepeat_ = Clock() + kRepeatDelaySeconds;
  }
}

void SdlHost::Repeat(double now) {
  if (held_ == SDL_SCANCODE_UNKNOWN) return;
  // After a long stall (a dragged window) repeat once rather than in a burst.
  if (now >= nextRepeat_) {
    PushKeystroke(heldKeystroke_);
    ++keysArrived_;
    nextRepeat_ = std::max(nextRepeat_ + kRepeatIntervalSeconds, now);
  }
}

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) {
    dropText_ = true;  // our own typematic repeat stands in for the system's
    return;
  }
  dropText_ = false;
  const SDL_Keysym& sym = key.keysym;
  if ((sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER) &&
      (sym.mod & KMOD_ALT) != 0) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needPresent_ = true;
    return;
  }
  const std::string keystroke = KeystrokeFor(SdlKeyPress(sym));
  if (!keystroke.empty()) {
    Type(keystroke, sym.scancode, true);
    dropText_ = true;  // a letter or keypad digit is typed here, not by its text event
  } else {
    // A key that types text: the text event that follows will bring its character.
    held_ = SDL_SCANCODE_UNKNOWN;
    pendingTextKey_ = sym.scancode;
  }
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          held_ = SDL_SCANCODE_UNKNOWN;  // a key released elsewhere must not repeat for ever
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          needPresent_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode == held_) held_ = SDL_SCANCODE_UNKNOWN;
      break;
    case SDL_TEXTINPUT: {
      if (dropText_) break;
      if ((SDL_GetModState() & KMOD_CTRL) != 0) break;  // Ctrl+letter was typed at key down
      const std::string bytes = Utf8ToCp437(event.text.text);
      if (bytes.size() == 1) {
        Type(bytes, pendingTextKey_, pendingTextKey_ != SDL_SCANCODE_UNKNOWN);
      } else {
        for (const char c : bytes) Type(std::string(1, c), SDL_SCANCODE_UNKNOWN, false);
      }
      pendingTextKey_ = SDL_SCANCODE_UNKNOWN;
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The blown-up picture was lost with the device's memory: make it again.
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      scaled_ = nullptr;
      scaledW_ = scaledH_ = 0;
      needPresent_ = true;
      break;
    default:
      break;
  }
}

bool SdlHost::BlinkOn(double now) const {
  return static_cast<std::int64_t>(std::floor(now / kBlinkHalfSeconds)) % 2 == 0;
}

double SdlHost::NextWake(double now) const {
  double wake = 1.0;  // look at the window at least once a second
  if (held_ != SDL_SCANCODE_UNKNOWN) wake = std::min(wake, nextRepeat_ - now);
  const bool changed = ega_ != nullptr && (needPresent_ || ega_->Generation() != shownGeneration_);
  if (changed) wake = std::min(wake, lastPresent_ + frameSeconds_ - now);
  if (ega_ != nullptr && ega_->CursorShown()) {
    const double phase = std::floor(now / kBlinkHalfSeconds) + 1;
    wake = std::min(wake, phase * kBlinkHalfSeconds - now);
  }
  return std::max(wake, 0.0);
}

void SdlHost::PresentIfDue(double now) {
  if (ega_ == nullptr || renderer_ == nullptr) return;
  const bool blink = ega_->CursorShown() && BlinkOn(now);
  const bool changed =
      needPresent_ || ega_->Generation() != shownGeneration_ || blink != shownBlink_;
  if (changed && now - lastPresent_ >= frameSeconds_) Present(now);
}

void SdlHost::Present(double now) {
  const bool blink = ega_->CursorShown() && BlinkOn(now);
  const int w = ega_->Width();
  const int h = ega_->Height();
  std::vector<std::uint8_t> rgb = ega_->RenderRgb(blink);
  // A new generation often draws what was there already (a prompt rewriting its line, a
  // cursor blinking where it is not drawn): then the window already shows it.
  if (!needPresent_ && rgb == shownRgb_) {
    shownGeneration_ = ega_->Generation();
    shownBlink_ = blink;
    return;
  }
  if (native_ == nullptr || w != nativeW_ || h != nativeH_) {
    if (native_ != nullptr) SDL_DestroyTexture(native_);
    native_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (native_ == nullptr) return;
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeNearest);
    nativeW_ = w;
    nativeH_ = h;
  }
  SDL_UpdateTexture(native_, nullptr, rgb.data(), w * 3);

  // The largest 4:3 rectangle in the window, centred.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect dest{0, 0, outW, outH};
  if (outW > outH * kShownAspect) {
    dest.w = static_cast<int>(std::lround(outH * kShownAspect));
  } else {
    dest.h = static_cast<int>(std::lround(outW / kShownAspect));
  }
  dest.x = (outW - dest.w) / 2;
  dest.y = (outH - dest.h) / 2;

  // Sharp scaling: blow the picture up by whole numbers with square-edged pixels to at least
  // the size shown, then let the linear filter shrink it the last bit. Edges stay crisp, and
  // the uneven pixel aspect (640 x 350 or 320 x 200 shown as 4:3) shows no uneven rows.
  const int sx = std::max(1, static_cast<int>(std::ceil(static_cast<double>(dest.w) / w)));
  const int sy = std::max(1, static_cast<int>(std::ceil(static_cast<double>(dest.h) / h)));
  const int sw = std::min(w * sx, kMaxScaledSide);
  const int sh = std::min(h * sy, kMaxScaledSide);
  if (scaled_ == nullptr || sw != scaledW_ || sh != scaledH_) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledW_ = sw;
    scaledH_ = sh;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, native_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer_);  // no render targets: plain nearest scaling
    SDL_RenderCopy(renderer_, native_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);

  shownGeneration_ = ega_->Generation();
  shownBlink_ = blink;
  shownRgb_ = std::move(rgb);
  needPresent_ = false;
  lastPresent_ = now;
}
