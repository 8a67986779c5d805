// The host players use: an SDL2 window showing the emulated card, the PC keyboard fed from
// SDL's key and text events, and the real time of day.
//
// Every wait sleeps in SDL_WaitEventTimeout until its deadline, the next key, the next
// typematic repeat or the next frame that needs showing, so a game waiting at a prompt uses
// next to no processor time. Closing the window makes the next call of the host throw
// RunStopped(WindowClosed), which ends the program from any wait or prompt.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Host.h"

class Ega;

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window; false (with the reason in `error`) when no window can be made.
  bool Open(Ega& ega, std::string& error);

  // The clock without the window's checks: safe from the audio thread.
  double Clock() const;

  // Host.
  double Now() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  std::string DataDirectory() const override;

 private:
  Ega* ega_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* native_ = nullptr;  // the card's picture at its own size
  SDL_Texture* scaled_ = nullptr;  // the picture blown up by whole numbers, nearest pixel
  int nativeW_ = 0, nativeH_ = 0;
  int scaledW_ = 0, scaledH_ = 0;

  std::chrono::steady_clock::time_point started_;
  double startSeconds_ = 0;  // time of day at start, seconds after midnight
  std::string dataDir_;

  bool closed_ = false;
  std::uint64_t keysArrived_ = 0;  // counts keystrokes put into the buffer

  // Presentation.
  std::uint64_t shownGeneration_ = 0;
  bool shownBlink_ = false;
  std::vector<std::uint8_t> shownRgb_;  // the picture in the window
  bool needPresent_ = true;             // window exposed or resized
  double lastPresent_ = -1e9;
  double frameSeconds_ = 1.0 / 60;

  // Typematic repeat of the key held down.
  SDL_Scancode held_ = SDL_SCANCODE_UNKNOWN;
  std::string heldKeystroke_;
  double nextRepeat_ = 0;
  bool dropText_ = false;  // the text of an operating-system repeat is not typed
  SDL_Scancode pendingTextKey_ = SDL_SCANCODE_UNKNOWN;  // key whose text event is due

  void Type(const std::string& keystroke, SDL_Scancode scancode, bool repeats);
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void PumpEvents();
  void Repeat(double now);
  bool BlinkOn(double now) const;
  // Presents when the picture changed and a display refresh has passed since the last one.
  void PresentIfDue(double now);
  void Present(double now);
  // Seconds from now until something the wait must wake for (repeat, frame, blink).
  double NextWake(double now) const;
  void ThrowIfClosed() const;
};
