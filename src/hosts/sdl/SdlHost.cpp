// The SDL window: presentation, the keyboard, the clock and the window's own keys.
#include "hosts/sdl/SdlHost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "hosts/DataFolders.h"
#include "hosts/Demo.h"
#include "hosts/Png.h"
#include "hosts/WaitLoop.h"
#include "hosts/sdl/SdlAudio.h"
#include "hosts/sdl/SdlKeys.h"
#include "hosts/window/Letterbox.h"
#include "hosts/window/Overlay.h"
#include "hosts/window/Screenshot.h"
#include "hosts/window/UserDirs.h"
#include "hosts/window/WindowPlace.h"
#include "platform/Cp437.h"
#include "platform/Ega.h"

namespace {

constexpr const char* kTitle = "BotLab";
constexpr const char* kDemoTitle = "BotLab - demo (press a key to play)";
constexpr const char* kReplayTitle = "BotLab - replay (press a key to play)";
constexpr const char* kReplayEnded = "The recording ends here: you have the robot";
constexpr const char* kPausedTitle = " - Paused";

// How long a note (sound off, screenshot saved) stays over the frame.
constexpr double kNoteSeconds = 2.5;
// The window system's events of one maximising come within this time of each other.
constexpr double kMaximisingSeconds = 0.25;

double TimeOfDaySeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const double fraction = std::chrono::duration<double>(sinceEpoch).count() -
                          std::floor(std::chrono::duration<double>(sinceEpoch).count());
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

WindowKey WindowKeyFor(const SDL_Keysym& sym) {
  if (sym.sym == SDLK_q && (sym.mod & KMOD_CTRL) != 0) return WindowKey::Quit;
  if (sym.sym == SDLK_y && (sym.mod & (KMOD_CTRL | KMOD_ALT)) == 0) return WindowKey::Yes;
  // P is no key of the game: it pauses as Pause does, on keyboards that have no Pause key.
  if (sym.sym == SDLK_p && (sym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
    return WindowKey::Pause;
  }
  switch (sym.scancode) {
    case SDL_SCANCODE_F1:
      return WindowKey::F1;
    case SDL_SCANCODE_F2:
      return WindowKey::F2;
    case SDL_SCANCODE_F10:
      return WindowKey::Quit;
    case SDL_SCANCODE_F11:
      return WindowKey::F11;
    case SDL_SCANCODE_F12:
      return WindowKey::F12;
    case SDL_SCANCODE_PAUSE:
      return WindowKey::Pause;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return WindowKey::Enter;
    default:
      return WindowKey::Other;
  }
}

// Whether the renderer draws through a GL that runs on the processor: SDL's own software
// renderer does the same work for less there (no 3D pipeline, no extra threads).
bool OnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

// Whether the machine has a graphics device a GL could run on: a render node of the kernel's
// display drivers or the proprietary driver's control device. Without one any GL is a
// software one, and merely loading it costs more memory than the whole game.
bool HasGraphicsDevice() {
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// Writes columns [x0, x1) of rows [y0, y1) of a w-wide picture into `pixels` (that part of the
// texture) blown up by sx x sy, nearest pixel.
void WriteScaledRows(const std::uint32_t* picture, int w, int x0, int x1, int y0, int y1, int sx,
                     int sy, void* pixels, int pitch) {
  auto* out = static_cast<std::uint8_t*>(pixels);
  const int cols = x1 - x0;
  for (int y = y0; y < y1; ++y) {
    auto* first = reinterpret_cast<std::uint32_t*>(out);
    const std::uint32_t* in = picture + static_cast<std::size_t>(y) * w + x0;
    if (sx == 1) {
      std::memcpy(first, in, static_cast<std::size_t>(cols) * 4);
    } else {
      for (int x = 0; x < cols; ++x) std::fill_n(first + x * sx, sx, in[x]);
    }
    out += pitch;
    for (int copy = 1; copy < sy; ++copy, out += pitch) {
      std::memcpy(out, first, static_cast<std::size_t>(cols) * sx * 4);
    }
  }
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, bool linear) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture != nullptr) {
    SDL_SetTextureScaleMode(texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  return texture;
}

// A hang-up (the terminal closed) ends the run the way closing the window does, with the
// settings saved; SDL turns SIGTERM and SIGINT into a quit event itself.
volatile std::sig_atomic_t hungUp = 0;
void OnHangUp(int) { hungUp = 1; }

// The host whose settings an exit outside the close still saves: the display library ends
// the process through exit() when the display goes away under it.
std::atomic<SdlHost*> liveHost{nullptr};
void SaveAtExit() {
  if (SdlHost* host = liveHost.load(); host != nullptr) host->SaveSettingsOnce();
}

std::string PictureFolder() {
  return PicturesFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"),
                        std::getenv("HOME"));
}

// The usable areas of the screens, the primary one first.
std::vector<windowplace::Rect> Screens() {
  std::vector<windowplace::Rect> screens;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(d, &r) == 0 || SDL_GetDisplayBounds(d, &r) == 0) {
      screens.push_back({r.x, r.y, r.w, r.h});
    }
  }
  return screens;
}

}  // namespace

SdlHost::SdlHost(const LaunchOptions& options)
    : options_(options), started_(std::chrono::steady_clock::now()), clock_(TimeOfDaySeconds()) {
  // Data files: where the player said, else beside the player (the current directory),
  // beside the program, or where the installation put them.
  if (!options_.dataDir.empty()) {
    dataFolders_ = {options_.dataDir};
  } else {
    std::string base;
    if (char* path = SDL_GetBasePath(); path != nullptr) {
      base = path;
      SDL_free(path);
    }
    dataFolders_ = DataFolderSearch(base, BOTLAB_INSTALLED_DATA_DIR);
  }
  dataDir_ = FolderWithData(dataFolders_);
  if (dataDir_.empty()) {
    dataDir_ = dataFolders_.back();
  } else {
    dataFolders_ = {dataDir_};
  }

  settingsPath_ = SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!settingsPath_.empty()) {
    const std::string warning = LoadSettings(settingsPath_, settings_, &settingsFile_);
    if (!warning.empty()) {
      std::fprintf(stderr, "botlab: settings %s: left at the default\n", warning.c_str());
    }
  }
  if (options_.windowWidth > 0) {
    settings_.width = options_.windowWidth;
    settings_.height = options_.windowHeight;
  }
  // The options hold for this run only: they change what the window starts with, and only
  // what the player changes in the window is written back.
  if (options_.fullscreen) settings_.fullscreen = true;
  if (options_.mute) settings_.mute = true;
  soundSwitch_ = SoundSwitch(settings_.mute);

  struct sigaction hangUp {};
  hangUp.sa_handler = OnHangUp;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
  static const bool registered = std::atexit(SaveAtExit) == 0;
  (void)registered;
  liveHost.store(this);
}

SdlHost::~SdlHost() {
  Close();
  SdlHost* self = this;
  liveHost.compare_exchange_strong(self, nullptr);
}

void SdlHost::SaveSettingsOnce() {
  if (settingsSaved_ || settingsPath_.empty() || !changed_.Any()) return;
  settingsSaved_ = true;
  const std::string error = SaveSettings(settingsPath_, settings_, settingsFile_, changed_);
  if (!error.empty()) std::fprintf(stderr, "botlab: settings not kept: %s\n", error.c_str());
}

void SdlHost::DestroyTextures() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (overlayTexture_ != nullptr) SDL_DestroyTexture(overlayTexture_);
  texture_ = overlayTexture_ = nullptr;
  scaleX_ = scaleY_ = overlayScaleX_ = overlayScaleY_ = 0;
  overlayShown_.clear();
}

bool SdlHost::Open(Ega& ega, std::string& error) {
  ega_ = &ega;
  // The remembered place is the frame's (the window manager places frames); the size and
  // the place are fitted to the screens there are now. Nothing remembered: the window
  // manager chooses.
  const bool placed = settings_.x != WindowSettings::kNoPosition;
  const windowplace::Rect wanted{settings_.x, settings_.y, settings_.width, settings_.height};
  const windowplace::Fitted fitted = windowplace::Fit(wanted, placed, Screens());
  if (options_.windowWidth > 0) {
    const std::string note = windowplace::ShrunkNote(wanted, fitted);
    if (!note.empty()) std::fprintf(stderr, "botlab: %s\n", note.c_str());
  }
  settings_.width = std::max(fitted.frame.w, kMinWindowWidth);
  settings_.height = std::max(fitted.frame.h, kMinWindowHeight);
  int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
  if (placed) {
    x = settings_.x = fitted.frame.x;
    y = settings_.y = fitted.frame.y;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Maximised as it was left; the size and place are the ones a restore gives back.
  if (settings_.maximised) flags |= SDL_WINDOW_MAXIMIZED;
  window_ = SDL_CreateWindow(keys_.feed().Active() ? kDemoTitle : kTitle, x, y, settings_.width,
                             settings_.height, flags);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  fitScreen_ = fitted.screen;
  fitPending_ = !settings_.fullscreen && !settings_.maximised && fitted.screen.w > 0;
  FitFrameToScreen();
  // No vertical sync: presenting must never hold the game up; we pace frames ourselves.
  // A GL that runs on the processor gives way to SDL's software renderer, unless the player
  // chose a renderer through SDL_RENDER_DRIVER.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (chosen || HasGraphicsDevice()) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  }
  if (renderer_ != nullptr && !chosen && OnSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (renderer_ == nullptr) {
    // Straight into the window's own frame buffer, not through another GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  softwareRenderer_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    pacer_.SetFrameSeconds(1.0 / mode.refresh_rate);
  }
  SDL_StartTextInput();
  Present(RealSeconds());
  // Where the window system put the window and how large it made it: its own choice, not
  // the player's, which later moves and resizes are told from.
  SDL_PumpEvents();
  if (!settings_.fullscreen && !settings_.maximised) {
    FramePlace(settings_.x, settings_.y);
    SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
  }
  restoreFrame_ = {settings_.x, settings_.y, settings_.width, settings_.height};
  return true;
}

void SdlHost::FitFrameToScreen() {
  // The window manager's frame is known once the window is up (on its first events): the
  // title bar and borders count against the screen too. Done once.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!fitPending_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0) {
    return;
  }
  fitPending_ = false;
  const windowplace::Rect& screen = fitScreen_;
  const int w = std::min(settings_.width, screen.w - left - right);
  const int h = std::min(settings_.height, screen.h - top - bottom);
  if (w >= kMinWindowWidth && h >= kMinWindowHeight &&
      (w != settings_.width || h != settings_.height)) {
    SDL_SetWindowSize(window_, w, h);
    settings_.width = w;
    settings_.height = h;
  }
}

void SdlHost::RememberMute() {
  if (soundSwitch_.Remembered() != settings_.mute) changed_.mute = true;
  settings_.mute = soundSwitch_.Remembered();
}

void SdlHost::FramePlace(int& x, int& y) const {
  // The frame's place, which is what the window manager is given back next time.
  SDL_GetWindowPosition(window_, &x, &y);
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    x -= left;
    y -= top;
  }
}

void SdlHost::Close() {
  if (window_ == nullptr) return;
  SaveSettingsOnce();
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlHost::AttachSound(SdlAudio* sound) {
  sound_ = sound;
  if (sound_ != nullptr) {
    sound_->SetMuted(soundSwitch_.Muted());
    sound_->SetHeld(controls_.Paused());
  }
}

double SdlHost::RealSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

double SdlHost::Clock() const {
  const double real = RealSeconds();
  const std::lock_guard<std::mutex> lock(clockMutex_);
  return clock_.Now(real);
}

double SdlHost::Now() {
  ThrowIfClosed();
  return Clock();
}

void SdlHost::ThrowIfClosed() const {
  if (closed_) throw RunStopped(RunStopped::Why::WindowClosed);
}

std::string SdlHost::DataDirectory() const { return dataDir_; }

std::vector<std::string> SdlHost::DataFolders() const { return dataFolders_; }

void SdlHost::WaitUntil(double deadline, bool wakeOnKey) {
  WaitLoop(*this, keys_, deadline, wakeOnKey);
}

double SdlHost::Tend() {
  PumpEvents();
  ThrowIfClosed();
  WatchSoundAnswer();
  const double real = RealSeconds();
  Repeat(real);
  PresentIfDue(real);
  return real;
}

void SdlHost::Sleep(double seconds) {
  // Whole milliseconds, rounded up so that we wake at or just after the deadline.
  const int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, ms) != 0) HandleEvent(event);
}

void SdlHost::BeforePoll(bool bufferEmpty) {
  PumpEvents();
  ThrowIfClosed();
  WatchSoundAnswer();
  HoldWhilePaused();
  TakeWantedShot();
  const double real = RealSeconds();
  Repeat(real);
  PresentIfDue(real);
  keys_.Poll(Clock(), bufferEmpty && KeyboardBufferEmpty());
}

void SdlHost::SetKeySource(std::function<std::string()> source) {
  if (source) {
    keys_.feed().SetSource(std::move(source));
  } else {
    keys_.feed().Stop();
  }
  ShowTitle();
}

std::int64_t SdlHost::ClockTick() {
  TakeWantedShot();
  return ClockTickAt(Now());
}

void SdlHost::SetReplay(std::function<void()> takeOver) {
  takeOverReplay_ = std::move(takeOver);
  ShowTitle();
}

void SdlHost::ReplayEnded() {
  takeOverReplay_ = nullptr;
  ShowTitle();
  Note(kReplayEnded);
}

void SdlHost::SetClockTo(double seconds) {
  const std::lock_guard<std::mutex> lock(clockMutex_);
  clock_ = PausableClock(seconds - RealSeconds());
}

bool SdlHost::TakeOverReplay() {
  if (!takeOverReplay_) return false;
  const std::function<void()> takeOver = std::move(takeOverReplay_);
  takeOverReplay_ = nullptr;
  takeOver();
  ShowTitle();
  Note(demo::kTakenOver);
  return true;
}

void SdlHost::ShowTitle() {
  if (window_ == nullptr) return;
  std::string title = keys_.feed().Active() ? kDemoTitle : takeOverReplay_ ? kReplayTitle : kTitle;
  if (controls_.Paused()) title += kPausedTitle;
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::WatchSoundAnswer() {
  if (answerSeen_ || !soundAnswer_) return;
  const int answer = soundAnswer_();
  if (answer < 0) return;
  answerSeen_ = true;
  soundSwitch_.Answered(answer > 0, !keys_.feed().Active());
  if (sound_ != nullptr) sound_->SetMuted(soundSwitch_.Muted());
  RememberMute();
  needPresent_ = true;
}

bool SdlHost::QuestionWaits() const { return soundAnswer_ && !answerSeen_; }

bool SdlHost::TakeOverDemo() {
  if (!demo::TakeOver(keys_.feed())) return false;
  ShowTitle();
  Note(demo::kTakenOver);
  return true;
}

void SdlHost::HoldWhilePaused() {
  while (controls_.Paused()) {
    // Paused at a poll: a screenshot shows the picture of that poll at once.
    TakeWantedShot();
    const double real = RealSeconds();
    PresentIfDue(real);
    Sleep(NextWake(real));
    PumpEvents();
    ThrowIfClosed();
  }
}

void SdlHost::PumpEvents() {
  if (hungUp != 0) closed_ = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlHost::Type(const std::string& keystroke, SDL_Scancode scancode, bool repeats) {
  if (keystroke.empty()) return;
  if (TakeOverDemo() || TakeOverReplay()) return;
  keys_.Type(keystroke);
  if (repeats) typematic_.Press(scancode, keystroke, RealSeconds());
}

void SdlHost::Repeat(double now) { keys_.Type(typematic_.Due(now)); }

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) {
    dropText_ = true;  // our own typematic repeat stands in for the system's
    return;
  }
  dropText_ = false;
  const SDL_Keysym& sym = key.keysym;
  const std::string keystroke = KeystrokeFor(SdlKeyPress(sym));
  const KeyRoute route =
      controls_.KeyDown(WindowKeyFor(sym), (sym.mod & KMOD_ALT) != 0, RealSeconds());
  Act(route.action);
  if (!route.toGame) {
    // The window's key, or a key that only took the help away: nothing reaches the game,
    // not even the text it would type.
    typematic_.Release();
    pendingTextKey_ = SDL_SCANCODE_UNKNOWN;
    dropText_ = true;
    return;
  }
  if (!keystroke.empty()) {
    // Typed at key down (a letter or keypad digit too, not by its text event), and held for
    // the typematic repeat.
    Type(keystroke, sym.scancode, true);
    dropText_ = true;
  } else {
    // A key that types text: the text event that follows will bring its character.
    typematic_.Release();
    pendingTextKey_ = sym.scancode;
  }
}

void SdlHost::Act(WindowAction action) {
  switch (action) {
    case WindowAction::None:
      break;
    case WindowAction::Fullscreen:
      ToggleFullscreen();
      break;
    case WindowAction::Screenshot:
      shotWanted_ = true;
      break;
    case WindowAction::Mute:
      Note(soundSwitch_.Toggle());
      if (sound_ != nullptr) sound_->SetMuted(soundSwitch_.Muted());
      RememberMute();
      if (soundHook_) soundHook_(!soundSwitch_.Muted());
      break;
    case WindowAction::Pause:
    case WindowAction::Help:
    case WindowAction::AskQuit:
      SyncPause();
      needPresent_ = true;
      break;
    case WindowAction::Quit:
      closed_ = true;  // the end path of a closed window
      break;
  }
}

void SdlHost::SyncPause() {
  const bool paused = controls_.Paused();
  ShowTitle();
  {
    const std::lock_guard<std::mutex> lock(clockMutex_);
    if (paused == clock_.Paused()) return;
    if (paused) {
      clock_.Pause(RealSeconds());
    } else {
      clock_.Resume(RealSeconds());
    }
  }
  if (sound_ != nullptr) sound_->SetHeld(paused);
  typematic_.Release();
  needPresent_ = true;
}

void SdlHost::Note(const std::string& text) {
  note_ = text;
  noteUntil_ = RealSeconds() + kNoteSeconds;
  needPresent_ = true;
}

void SdlHost::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  settings_.fullscreen = !full;
  changed_.fullscreen = true;
  needPresent_ = true;
}

void SdlHost::TakeWantedShot() {
  if (!shotWanted_) return;
  shotWanted_ = false;
  SaveScreenshot();
}

void SdlHost::SaveScreenshot() {
  if (ega_ == nullptr) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The card's own picture at its own size, without the window's overlays.
  const std::string folder = PictureFolder();
  const SavedShot shot =
      SaveShot(folder, stamp, EncodePng(ega_->Width(), ega_->Height(), ega_->RenderRgb(false)));
  // The note names the folder and the file; a refusal says why.
  const char* home = std::getenv("HOME");
  Note(ScreenshotNote(shot.name, folder, home != nullptr ? home : "", shot.refusal));
  if (shot.refusal.empty() && shotHook_) shotHook_(shot.name);
}

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      typematic_.Release();  // a key released elsewhere must not repeat for ever
      controls_.FocusLost();
      SyncPause();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      controls_.FocusGained();
      SyncPause();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      FitFrameToScreen();
      if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) ==
          0) {
        // Only a real change is the player's: the window system reports the size and place
        // it gave the new window, too.
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(window_, &w, &h);
        FramePlace(x, y);
        // The frame before a change of size: the one to keep should the change turn out to
        // be the maximising, told before the window says it is maximised.
        if (w != settings_.width || h != settings_.height) {
          restoreFrame_ = {settings_.x, settings_.y, settings_.width, settings_.height};
          resizedAt_ = RealSeconds();
          changed_.size = true;
        }
        if (event.event == SDL_WINDOWEVENT_MOVED && (x != settings_.x || y != settings_.y)) {
          changed_.position = true;
        }
        settings_.width = w, settings_.height = h, settings_.x = x, settings_.y = y;
      }
      needPresent_ = true;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!settings_.maximised) {
        settings_.maximised = true;
        changed_.maximised = true;
        // The size and place the window had just before it was maximised are the ones kept.
        // Some window managers tell the maximised size first: a change of size just before
        // (within one batch of events) that made the window as large as it is now was it.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w == settings_.width && h == settings_.height &&
            RealSeconds() - resizedAt_ < kMaximisingSeconds) {
          settings_.x = restoreFrame_.x, settings_.y = restoreFrame_.y;
          settings_.width = restoreFrame_.w, settings_.height = restoreFrame_.h;
        }
      }
      needPresent_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // Restored from maximised (a restore from minimised leaves a maximised window so).
      if (settings_.maximised && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
        settings_.maximised = false;
        changed_.maximised = true;
      }
      needPresent_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      needPresent_ = true;
      break;
    default:
      break;
  }
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      typematic_.Release(event.key.keysym.scancode);
      Act(controls_.KeyUp(WindowKeyFor(event.key.keysym), RealSeconds()));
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
      // The textures may have gone with the device's memory: make them again.
      DestroyTextures();
      shown_.Forget();
      needPresent_ = true;
      break;
    default:
      break;
  }
}

bool SdlHost::BlinkOn(double now) const {
  return ega_->CurrentDisplay() == Display::Text && ega_->CursorShown() && Ega::BlinkOnAt(now);
}

std::string SdlHost::OverlayWanted(double now) const {
  std::string wanted;
  if (controls_.QuitAsked()) {
    wanted = "quit";
  } else if (controls_.HelpShown()) {
    wanted = "help";
  } else if (controls_.PauseShown()) {
    wanted = controls_.PauseEndsWithFocus() ? "paused by the focus" : "paused";
  } else if (keys_.feed().Active()) {
    wanted = "demo";
  }
  if (!wanted.empty() && wanted != "demo" && SmallWindow()) wanted += " small";
  if (QuestionWaits()) {
    if (const std::string note = soundSwitch_.QuestionNote(); !note.empty()) {
      wanted += "\r" + note;
    }
  }
  if (now < noteUntil_) wanted += "\n" + note_;
  // The notes' place follows the game's display.
  if (!wanted.empty()) wanted += "\t" + std::to_string(static_cast<int>(ega_->CurrentDisplay()));
  return wanted;
}

bool SdlHost::SmallWindow() const { return letterbox_.w < overlay::kWidth; }

double SdlHost::NextWake(double now) const {
  if (ega_ == nullptr) return FramePacer::kLongestSleepSeconds;
  double longest = typematic_.Until(now, FramePacer::kLongestSleepSeconds);
  if (now < noteUntil_) longest = std::min(longest, noteUntil_ - now);
  const bool changed = needPresent_ || ega_->Generation() != shownGeneration_;
  const bool blinking = ega_->CurrentDisplay() == Display::Text && ega_->CursorShown();
  return pacer_.UntilWake(now, changed, blinking, longest);
}

void SdlHost::PresentIfDue(double now) {
  if (ega_ == nullptr || renderer_ == nullptr) return;
  const bool changed = needPresent_ || ega_->Generation() != shownGeneration_ ||
                       BlinkOn(now) != shownBlink_ || OverlayWanted(now) != overlayShown_;
  if (pacer_.Due(changed, now)) Present(now);
}

void SdlHost::PlaceFrame() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const letterbox::Box box = letterbox::Place(outW, outH);
  letterbox_ = SDL_Rect{box.x, box.y, box.w, box.h};
}

bool SdlHost::UpdateFrame(bool blink) {
  const int w = ega_->Width(), h = ega_->Height();
  bool whole = false;
  if (w != frameW_ || h != frameH_) {
    frameW_ = w;
    frameH_ = h;
    whole = true;
  }
  const letterbox::Scale scale =
      letterbox::Choose(w, h, {letterbox_.x, letterbox_.y, letterbox_.w, letterbox_.h});
  const int sx = scale.x, sy = scale.y;
  const bool linear = scale.linear;
  if (texture_ == nullptr || sx != scaleX_ || sy != scaleY_ || whole) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = MakeTexture(renderer_, w * sx, h * sy, linear);
    scaleX_ = sx;
    scaleY_ = sy;
    whole = true;
  }
  if (texture_ == nullptr) return false;
  // Only the rows that differ from what the texture holds go into it.
  if (!shown_.Update(*ega_, blink, whole)) return false;
  // Only the columns that changed: the rest of those rows holds the same pixels already.
  for (std::size_t run = 0; run < shown_.Runs().size(); ++run) {
    const auto [first, last] = shown_.Runs()[run];
    const auto [left, right] = shown_.Columns()[run];
    const SDL_Rect part{left * sx, first * sy, (right + 1 - left) * sx, (last + 1 - first) * sy};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &part, &out, &pitch) == 0) {
      WriteScaledRows(shown_.Pixels(), w, left, right + 1, first, last + 1, sx, sy, out, pitch);
      SDL_UnlockTexture(texture_);
    }
  }
  return true;
}

void SdlHost::UpdateOverlay(const std::string& wanted) {
  if (wanted.empty()) {
    overlayShown_.clear();
    return;
  }
  const letterbox::Scale scale = letterbox::Choose(
      overlay::kWidth, overlay::kHeight, {letterbox_.x, letterbox_.y, letterbox_.w, letterbox_.h});
  const int sx = scale.x, sy = scale.y;
  const bool linear = scale.linear;
  const bool remade = overlayTexture_ == nullptr || sx != overlayScaleX_ || sy != overlayScaleY_;
  if (!remade && wanted == overlayShown_) return;
  if (remade) {
    if (overlayTexture_ != nullptr) SDL_DestroyTexture(overlayTexture_);
    overlayTexture_ = MakeTexture(renderer_, overlay::kWidth * sx, overlay::kHeight * sy, linear);
    if (overlayTexture_ == nullptr) return;
    SDL_SetTextureBlendMode(overlayTexture_, SDL_BLENDMODE_BLEND);
    overlayScaleX_ = sx;
    overlayScaleY_ = sy;
  }
  const std::size_t question = wanted.find('\r');
  const std::size_t note = wanted.find('\n');
  const std::size_t display = wanted.rfind('\t');
  overlay::WindowOverlay what;
  what.quit = controls_.QuitAsked();
  what.help = controls_.HelpShown();
  if (what.help && helpPage_) what.helpLines = helpPage_();
  what.paused = controls_.PauseShown();
  what.pauseEndsWithFocus = controls_.PauseEndsWithFocus();
  what.small = SmallWindow();
  what.demo = keys_.feed().Active();
  if (question != std::string::npos) {
    const std::size_t end = (note == std::string::npos ? display : note) - question - 1;
    what.question = wanted.substr(question + 1, end);
  }
  if (note != std::string::npos) what.note = wanted.substr(note + 1, display - note - 1);
  what.display = ega_->CurrentDisplay();
  overlay::DrawWindowOverlay(overlay_, what);
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(overlayTexture_, nullptr, &out, &pitch) == 0) {
    WriteScaledRows(overlay_.data(), overlay::kWidth, 0, overlay::kWidth, 0, overlay::kHeight, sx,
                    sy, out, pitch);
    SDL_UnlockTexture(overlayTexture_);
  }
  overlayShown_ = wanted;
}

bool SdlHost::DrawChangedBands(std::vector<letterbox::Band>& bands) {
  if (!softwareRenderer_ || texture_ == nullptr ||
      !letterbox::ChangedBands(shown_.Runs(), frameH_, scaleY_, letterbox_.h, bands)) {
    return false;
  }
  // Cut across too only where that draws the very pixels a whole redraw would.
  const bool across = letterbox::PartsScaleExactly(frameW_ * scaleX_, letterbox_.w) &&
                      letterbox::PartsScaleExactly(frameH_ * scaleY_, letterbox_.h);
  letterbox::CutAcross(shown_.Runs(), shown_.Columns(), frameW_, scaleX_, scaleY_, letterbox_.w,
                       across, bands);
  for (const letterbox::Band& band : bands) {
    const SDL_Rect from{band.textureLeft, band.textureTop, band.textureCols, band.textureRows};
    const SDL_Rect to{letterbox_.x + band.boxLeft, letterbox_.y + band.boxTop, band.boxCols,
                      band.boxRows};
    if (SDL_RenderCopy(renderer_, texture_, &from, &to) != 0) return false;
  }
  return true;
}

void SdlHost::DrawBannerRows(const std::vector<letterbox::Band>& bands) {
  if (texture_ == nullptr || overlayTexture_ == nullptr || frameH_ <= 0) return;
  const overlay::NoteArea area = overlay::NoteAreaFor(ega_->CurrentDisplay());
  const int bannerTop = overlay::NoteTop(area), bannerBottom = overlay::NoteBottom(area);
  const int top = letterbox_.h * bannerTop / overlay::kHeight;
  const int bottom = letterbox_.h * bannerBottom / overlay::kHeight;
  // Bands below or above the banner left its rows as they were: the scaled, blended copies
  // of a full-width strip are a dear part of a present, so they are made only when due.
  const bool reached = std::any_of(bands.begin(), bands.end(), [&](const letterbox::Band& b) {
    return b.boxTop < bottom && b.boxTop + b.boxRows > top;
  });
  if (!reached) return;
  const SDL_Rect to{letterbox_.x, letterbox_.y + top, letterbox_.w, bottom - top};
  const int frameTop = frameH_ * bannerTop / overlay::kHeight * scaleY_;
  const int frameBottom = frameH_ * bannerBottom / overlay::kHeight * scaleY_;
  const SDL_Rect frame{0, frameTop, frameW_ * scaleX_, frameBottom - frameTop};
  const SDL_Rect banner{0, bannerTop * overlayScaleY_, overlay::kWidth * overlayScaleX_,
                        (bannerBottom - bannerTop) * overlayScaleY_};
  SDL_RenderCopy(renderer_, texture_, &frame, &to);
  SDL_RenderCopy(renderer_, overlayTexture_, &banner, &to);
}

void SdlHost::Present(double now) {
  const bool blink = BlinkOn(now);
  PlaceFrame();
  const bool frameChanged = UpdateFrame(blink);
  const std::string wanted = OverlayWanted(now);
  const bool overlayChanged = wanted != overlayShown_;
  UpdateOverlay(wanted);
  shownGeneration_ = ega_->Generation();
  shownBlink_ = blink;
  // A new generation often draws what was there already (a prompt rewriting its line):
  // then the window already shows it.
  if (!frameChanged && !overlayChanged && !needPresent_) return;
  // The demo's banner alone leaves the changed band to be drawn by itself, the banner's rows
  // redrawn over it.
  const bool bannerOnly = overlayShown_.rfind("demo\t", 0) == 0;
  if (!needPresent_ && !overlayChanged && (overlayShown_.empty() || bannerOnly) &&
      DrawChangedBands(bands_)) {
    if (bannerOnly) DrawBannerRows(bands_);
    SDL_RenderPresent(renderer_);
    pacer_.Presented(now);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, &letterbox_);
  if (!overlayShown_.empty() && overlayTexture_ != nullptr) {
    SDL_RenderCopy(renderer_, overlayTexture_, nullptr, &letterbox_);
  }
  SDL_RenderPresent(renderer_);
  needPresent_ = false;
  pacer_.Presented(now);
}
