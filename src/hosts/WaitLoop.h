// The one wait of the hosts on a real clock (the window, the page): it lasts until the
// game's clock reaches the deadline, or until a key arrives when the wait wakes on one, and
// between its looks it sleeps until the next thing the host must do (a frame to show, a
// key's repeat, the cursor's blink), so a game waiting at a prompt uses next to no processor
// time. While the game is paused its clock stands still and the wait sleeps on.
#pragma once

#include "hosts/HostKeys.h"

// What a host on a real clock does inside its waits.
class WaitingHost {
 public:
  // Seconds of real time since the host started.
  virtual double RealSeconds() const = 0;
  // The game's clock, which stands still while the game is paused.
  virtual double GameSeconds() = 0;
  // Does what is due now (the host's events, a key's repeat, sound, the picture); returns the
  // real time it did it at.
  virtual double Tend() = 0;
  // Seconds from real time `real` until the host must look again.
  virtual double NextWake(double real) const = 0;
  virtual bool Paused() const = 0;
  // Sleeps at most `seconds`, handling what comes meanwhile (an event may end it early).
  virtual void Sleep(double seconds) = 0;

 protected:
  ~WaitingHost() = default;
};

// The game's wait until `deadline` on its clock; with `wakeOnKey` a keystroke typed into
// `keys` ends it at once, and the demo's next key (the feed of `keys`) ends it when it falls
// due, so that the next poll types it as the headless host's wait does.
void WaitLoop(WaitingHost& host, HostKeys& keys, double deadline, bool wakeOnKey);
