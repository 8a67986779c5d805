// The host players use: an SDL2 window showing the emulated card, the PC keyboard fed from
// SDL's key and text events, and the real time of day on a clock that stops while paused.
//
// Every wait sleeps in SDL_WaitEventTimeout until its deadline, the next key, the next
// typematic repeat or the next frame that needs showing, so a game waiting at a prompt uses
// next to no processor time. Closing the window makes the next call of the host throw
// RunStopped(WindowClosed), which ends the program from any wait or prompt.
//
// Drawing: the rows the card marked as drawn are converted to 32-bit colour and compared
// with the frame shown, and only the rows that changed are written into one streaming texture
// (blown up by whole numbers where the window is not a whole multiple of the frame); the
// renderer scales that texture straight into the 4:3 letterbox. At most one present per
// display refresh, none when nothing changed. The window's own overlays (pause, help, notes)
// are a second texture drawn over the frame.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "hosts/FramePacer.h"
#include "hosts/HostKeys.h"
#include "hosts/PausableClock.h"
#include "hosts/ShownPicture.h"
#include "hosts/Typematic.h"
#include "hosts/WaitLoop.h"
#include "hosts/window/CommandLine.h"
#include "hosts/window/Letterbox.h"
#include "hosts/window/Settings.h"
#include "hosts/window/SoundSwitch.h"
#include "hosts/window/WindowControls.h"
#include "hosts/window/WindowPlace.h"
#include "platform/Host.h"

class Ega;
class SdlAudio;

class SdlHost : public Host, private WaitingHost {
 public:
  explicit SdlHost(const LaunchOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window; false (with the reason in `error`) when no window can be made.
  bool Open(Ega& ega, std::string& error);
  // Remembers the window's settings and closes it.
  void Close();
  // Writes what the player changed in the window to the settings file, once a run: at the
  // close, or when the program exits some other way (the display gone, a hang-up).
  void SaveSettingsOnce();
  // The sound path the mute switch and the pause act on (null: none).
  void AttachSound(SdlAudio* sound);
  // There is no sound device: F2 says so instead of switching a sound nobody hears.
  void NoSoundDevice() { soundSwitch_.SetDevice(false); }
  // How the game answered its sound question: -1 not yet, 0 no, 1 yes. Asked as the game
  // runs; the answer is the window's sound switch too.
  void SetSoundAnswer(std::function<int()> answer) { soundAnswer_ = std::move(answer); }
  // The lines of the help page (read when it is shown: it tells what the game's data says).
  void SetHelpPage(std::function<std::vector<std::string>()> page) { helpPage_ = std::move(page); }

  // The game's clock without the window's checks: safe from the audio thread.
  double Clock() const;

  // The demo: `source` answers the keyboard (key-script text, as the headless host's key
  // source does) until the player presses a key that reaches the game; from then on the
  // player has the keyboard for the rest of the run. The title says "demo" meanwhile.
  void SetKeySource(std::function<std::string()> source);

  // The one way in for keys (a replay types the recorded keys through it, a recording
  // listens to it).
  HostKeys& Keys() { return keys_; }
  // Told the name of every screenshot saved (the session's recording notes it), and every
  // switch of the sound by F2 (on: true). A screenshot is taken at the game's next look at
  // the clock or the keyboard, so that a replay can take the same picture.
  void SetShotHook(std::function<void(const std::string&)> hook) { shotHook_ = std::move(hook); }
  void SetSoundHook(std::function<void(bool)> hook) { soundHook_ = std::move(hook); }
  bool SoundOn() const { return !soundSwitch_.Muted(); }
  // A replay is shown: the title says so, and the player's first key that would reach the
  // game only ends it through `takeOver` (as it ends the demo), leaving the player in the
  // round. Null: no replay.
  void SetReplay(std::function<void()> takeOver);
  // The replay has come to its end by itself: the player has the game.
  void ReplayEnded();
  // Sets the game's clock to `seconds` after midnight now (a replay starts at its
  // recording's clock).
  void SetClockTo(double seconds);

  // Host.
  double Now() override;
  std::int64_t ClockTick() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  std::int64_t SeedOverride() const override { return options_.seed; }
  std::string DataDirectory() const override;
  std::vector<std::string> DataFolders() const override;

 private:
  LaunchOptions options_;
  WindowSettings settings_;
  std::string settingsPath_;
  SettingsFile settingsFile_;  // the file as read, written back around the changes
  SettingsChanges changed_;    // what the player changed in the window
  bool settingsSaved_ = false;
  Ega* ega_ = nullptr;
  SdlAudio* sound_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool softwareRenderer_ = false;

  // The picture as last written to the texture, with the runs of rows and columns the last
  // UpdateFrame changed, and the bands of the letterbox last drawn for them.
  ShownPicture shown_;
  int frameW_ = 0, frameH_ = 0;
  SDL_Texture* texture_ = nullptr;  // shown_ blown up by scaleX_ x scaleY_
  int scaleX_ = 0, scaleY_ = 0;
  std::vector<letterbox::Band> bands_;
  SDL_Rect letterbox_{};
  // The overlay canvas and its texture; built again only when what it shows changes.
  std::vector<std::uint32_t> overlay_;
  SDL_Texture* overlayTexture_ = nullptr;
  int overlayScaleX_ = 0, overlayScaleY_ = 0;
  std::string overlayShown_;  // what the overlay texture holds, "" for nothing
  std::string note_;          // a short message (mute, screenshot) and when it goes
  double noteUntil_ = 0;

  // Time: real seconds from a steady clock, the game's time of day paused with the window.
  std::chrono::steady_clock::time_point started_;
  mutable std::mutex clockMutex_;
  PausableClock clock_;
  std::vector<std::string> dataFolders_;  // searched for BOTLAB.DAT, in order
  std::string dataDir_;

  WindowControls controls_;
  SoundSwitch soundSwitch_;
  std::function<int()> soundAnswer_;
  bool answerSeen_ = false;
  std::function<std::vector<std::string>()> helpPage_;
  bool closed_ = false;
  HostKeys keys_;  // every keystroke goes in here; its feed plays the demo

  void ShowTitle();
  // Takes the game's answer to the sound question once it is given.
  void WatchSoundAnswer();
  bool QuestionWaits() const;
  // Ends a demo that is playing, with a note: whether it did (the key that did it goes no
  // further).
  bool TakeOverDemo();
  // The demo's banner over the frame's rows beneath it, both drawn afresh, where the letterbox
  // bands just drawn reach them (nothing when they do not).
  void DrawBannerRows(const std::vector<letterbox::Band>& bands);

  // Presentation.
  std::uint64_t shownGeneration_ = 0;
  bool shownBlink_ = false;
  bool needPresent_ = true;  // window exposed or resized, overlay changed
  FramePacer pacer_;

  Typematic<SDL_Scancode> typematic_;  // repeat of the key held down
  bool dropText_ = false;              // the text of an operating-system repeat is not typed
  SDL_Scancode pendingTextKey_ = SDL_SCANCODE_UNKNOWN;  // key whose text event is due

  // The waits (WaitLoop).
  double RealSeconds() const override;
  double GameSeconds() override { return Clock(); }
  double Tend() override;
  double NextWake(double now) const override;
  bool Paused() const override { return controls_.Paused(); }
  void Sleep(double seconds) override;

  void Type(const std::string& keystroke, SDL_Scancode scancode, bool repeats);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void Act(WindowAction action);
  void SyncPause();
  void Note(const std::string& text);
  void SaveScreenshot();
  bool shotWanted_ = false;  // F12 was pressed; the shot is taken at the next look
  void TakeWantedShot();
  std::function<void(const std::string&)> shotHook_;
  std::function<void(bool)> soundHook_;
  std::function<void()> takeOverReplay_;
  bool TakeOverReplay();
  // Takes the sound switch's remembered mute into the settings, noting a change of it.
  void RememberMute();
  // The place of the window's frame (the window less its borders), as the window manager
  // is given it back.
  void FramePlace(int& x, int& y) const;
  void ToggleFullscreen();
  void PumpEvents();
  // While the game is paused: keeps the window alive until it resumes or closes.
  void HoldWhilePaused();
  void Repeat(double now);
  bool BlinkOn(double now) const;
  // Presents when the picture changed and a display refresh has passed since the last one.
  void PresentIfDue(double now);
  void Present(double now);
  // Converts the frame and writes the rows that changed into the texture; false when the
  // picture is as shown and nothing else needs a present.
  bool UpdateFrame(bool blink);
  // The software renderer keeps the window's picture between presents: then only the bands of
  // the letterbox the runs of changed rows fall in are drawn again, and only their changed
  // columns where the scaling allows. False when it has to be whole; else `bands` are what
  // was drawn.
  bool DrawChangedBands(std::vector<letterbox::Band>& bands);
  void PlaceFrame();
  // Makes the window smaller where its frame would not fit the screen it was fitted to.
  void FitFrameToScreen();
  windowplace::Rect fitScreen_;
  // The frame before the last change of size or place the window reported (see MAXIMIZED).
  windowplace::Rect restoreFrame_;
  double resizedAt_ = -1e9;  // real time of the last change of size
  bool fitPending_ = false;
  std::string OverlayWanted(double now) const;
  // Whether the picture is shown smaller than the overlay's canvas, too small to read its
  // boxes at their own size.
  bool SmallWindow() const;
  void UpdateOverlay(const std::string& wanted);
  void ThrowIfClosed() const;
  void DestroyTextures();
};
