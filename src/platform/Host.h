// The host a run of the game is on: the SDL window players use, or the headless host of the
// tests and the simulator. The services of Services.h are written on top of this interface,
// the emulated EGA and the tone queue; the game never sees it, only the hosts below which
// it runs (src/hosts/) do.
//
// Time is seconds since midnight as a double. The SDL host reads the real time of day; the
// headless host keeps a virtual clock that moves only where the game waits (see
// HeadlessHost.h for its time model).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"  // RunStopped, which a host throws

class Ega;
class ToneQueue;

// The tick of the PC timer (18.2065 a second) that `seconds` after midnight falls in, counted
// on past midnight; and the first moment of tick `tick` (ClockTickAt of it is `tick`).
std::int64_t ClockTickAt(double seconds);
double ClockTickStart(std::int64_t tick);

class Host {
 public:
  virtual ~Host() = default;

  // Whether the 640 x 350 16-colour display can be set (the simulator can withhold it).
  virtual bool HasPlayDisplay() const { return true; }
  // Now, in seconds since midnight (continuous; ReadClock quantises it to ticks).
  virtual double Now() = 0;
  // The clock's tick count now, as ReadClock reads it before the midnight wrap: what the
  // game sees of time. By default ClockTickAt(Now()); a host that records a session or
  // replays one answers it itself.
  virtual std::int64_t ClockTick() { return ClockTickAt(Now()); }
  // Waits until Now() >= deadline, or until a key arrives when `wakeOnKey` is set. Keeps the
  // window alive and presents changed frames meanwhile.
  virtual void WaitUntil(double deadline, bool wakeOnKey) = 0;
  // Called by PollKey before it looks at the keyboard buffer: gathers input events into the
  // buffer (SDL) or types the next scripted key on an empty poll (headless).
  virtual void BeforePoll(bool bufferEmpty) = 0;
  // A random seed the host forces (0 to 2^32 - 1), or -1.
  virtual std::int64_t SeedOverride() const { return -1; }
  // Where data files are read from.
  virtual std::string DataDirectory() const { return "."; }
  // Every folder that was searched for the data files, in order (for the error message).
  virtual std::vector<std::string> DataFolders() const { return {DataDirectory()}; }
  // The first `maxBytes` bytes of data file `name` into `bytes`; false if it cannot be read.
  // By default from DataDirectory() on the disk; a host may keep them elsewhere (the page has
  // them built in).
  virtual bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                            std::size_t maxBytes) const;
};

// The running host, the emulated card and the tone queue; set up by the program's entry
// (or by a test fixture) before the game starts.
Host& CurrentHost();
Ega& CurrentEga();
ToneQueue& CurrentToneQueue();
void InstallHost(Host* host, Ega* ega, ToneQueue* tones);

// The keyboard buffer of the PC: 15 keystrokes, a full buffer drops new keys. A keystroke is
// one code page 437 byte, or NUL + scan code for an extended key.
void PushKeystroke(const std::string& keystroke);
bool KeyboardBufferEmpty();
void ClearKeyboardBuffer();
