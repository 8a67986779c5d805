// The machine a run of the program has: the host it runs on, a new emulated card and tone
// queue, the keyboard buffer and the error policy. The window, the simulator, the tests and
// the benchmarks all set a run up through it, so they cannot drift apart.
#pragma once

#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/ToneQueue.h"

// How a run of the program ended.
enum class EndedBy { None, EndProgram, Until, Error, WindowClosed };
// The ending's name as the simulator's state file writes it ("EndProgram", "Until", ...).
const char* EndedByName(EndedBy ended);

class Machine {
 public:
  // Installs `host` with a new card and tone queue, and starts a run afresh.
  explicit Machine(Host& host);
  // Uninstalls them again.
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host() { return host_; }
  Ega& ega() { return ega_; }
  ToneQueue& tones() { return tones_; }

  // Runs `program` (the game's RunProgram, which returns the exit code of its end path) and
  // says how it ended: through the end path (code 0), with an error (any other code), or
  // stopped by the host (the window closed, the simulator's time up; code 0).
  struct Ending {
    int code = 0;
    EndedBy by = EndedBy::None;
    bool operator==(const Ending&) const = default;
  };
  Ending Run(int (*program)());

 private:
  Host& host_;
  Ega ega_;
  ToneQueue tones_;
};
