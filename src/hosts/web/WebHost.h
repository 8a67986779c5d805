// The host of the browser page: the emulated card drawn into the page's canvas, the PC
// keyboard fed from the page's key events and its touch keys, the speaker sounded by the
// page's audio worklet, and the browser's clock, which stands still while the game is
// paused.
//
// The game's blocking waits become sleeps of the page (Asyncify unwinds the game's stack and
// hands the browser its turn), so key events, audio and drawing are handled meanwhile and a
// game waiting at a prompt uses next to no processor time. All of it runs on the page's one
// thread: key and touch callbacks run only while the game sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/FramePacer.h"
#include "hosts/HostKeys.h"
#include "hosts/PausableClock.h"
#include "hosts/ShownPicture.h"
#include "hosts/ToneRenderer.h"
#include "hosts/Typematic.h"
#include "hosts/WaitLoop.h"
#include "platform/Host.h"

class Ega;
class ToneQueue;
struct DomKey;

class WebHost : public Host, private WaitingHost {
 public:
  // `seed` is the seed the page forces (its ?seed=N), or -1.
  explicit WebHost(int seed);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The demo: `source` answers the keyboard (key-script text) until the player's first key,
  // which only takes over; the page shows the demo's banner meanwhile.
  void SetKeySource(std::function<std::string()> source);
  // The card to show and the tone queue to sound, those of the machine the run is on.
  void Attach(Ega& ega, ToneQueue& tones);
  // Shows the last picture as it stands, without a cursor: the program has ended.
  void ShowLast();
  // The one way in for keys (the session's recording listens to it).
  HostKeys& Keys() { return keys_; }
  // The session's recording as it stands, for the page's "Save recording" (its button, or
  // Ctrl+S), which downloads it.
  void SetRecording(std::function<std::string()> recording) { recording_ = std::move(recording); }
  void SaveRecording();

  // Host.
  double Now() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  std::int64_t SeedOverride() const override;
  std::string DataDirectory() const override;
  bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                    std::size_t maxBytes) const override;

  // From the page's events. KeyDown returns whether the page should not act on the key
  // itself (scroll, move the focus).
  bool KeyDown(const DomKey& key, bool autoRepeat);
  void KeyUp(const std::string& code);
  // A touch key went down or up: `code` and `key` as a keyboard's KeyboardEvent would give
  // them. Only the arrows repeat while held.
  void TouchDown(const DomKey& key);
  void TouchUp(const std::string& code);
  // The page was hidden or lost the focus (`away`), or came back.
  void SetAway(bool away);
  // The player's own pause (the Pause key, P, the page's Pause key) goes on or off.
  void TogglePause();
  // The page's help is shown (the game waits behind it) or put away.
  void SetHelpShown(bool shown);

  // The page's sound: the worklet takes the tone events as they come (SpeakerStarted), the
  // fallback node asks for samples (StartAudio, then RenderAudio returns where they are).
  void SpeakerStarted();
  void StartAudio(int sampleRate, int bufferSamples);
  float* RenderAudio(int samples);

 private:
  Ega* ega_ = nullptr;
  ToneQueue* tones_ = nullptr;
  int seed_;
  double startSeconds_ = 0;  // time of day at start, seconds after midnight
  double startMs_ = 0;       // the page's clock at start
  double lastYield_ = 0;
  HostKeys keys_;  // every keystroke goes in here
  std::function<std::string()> recording_;

  // Pause: the game's clock stands while the page is away or the player paused it.
  PausableClock clock_;
  bool away_ = false;
  bool playerPaused_ = false;
  bool helpShown_ = false;

  // Presentation.
  std::uint64_t shownGeneration_ = 0;
  bool shownBlink_ = false;
  bool shownOnce_ = false;
  ShownPicture shown_;               // the picture the page shows
  std::vector<std::uint32_t> rows_;  // the rows that changed, as the page's RGBA bytes
  FramePacer pacer_;

  Typematic<std::string> typematic_;  // repeat of the key held down, by its DOM code

  // Sound, once the page has started it: the worklet's feed, or the fallback's renderer.
  bool speaker_ = false;
  std::size_t speakerNext_ = 0;  // the next tone event to post to the worklet
  std::vector<double> speakerBatch_;
  std::unique_ptr<ToneRenderer> renderer_;
  std::vector<float> audio_;

  // The waits (WaitLoop).
  double RealSeconds() const override;
  double GameSeconds() override { return Now(); }
  double Tend() override;
  double NextWake(double now) const override;
  bool Paused() const override { return away_ || playerPaused_ || helpShown_; }
  void Sleep(double seconds) override;

  void SyncPause();
  void Type(const std::string& keystroke);
  void Repeat(double now);
  void FeedSpeaker();
  void PresentIfDue(double now);
  void Present(double now, bool blink);
  void HoldWhilePaused();
};
