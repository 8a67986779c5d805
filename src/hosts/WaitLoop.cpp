/*
 * Alternates between tending the host and sleeping until a key or the game's clock ends the wait.
 */
#include "hosts/WaitLoop.h"

#include <algorithm>
#include <cstdint>

void WaitLoop(WaitingHost& host, HostKeys& keys, double deadline, bool wakeOnKey) {
  const std::uint64_t keysBefore = keys.Arrived();
  if (wakeOnKey) deadline = keys.WakeAt(host.GameSeconds(), deadline);
  for (;;) {
    const double real = host.Tend();
    // The demo's key typed at the last poll arrives now.
    if (wakeOnKey) keys.TypePending();
    if (wakeOnKey && keys.Arrived() != keysBefore) return;
    const double now = host.GameSeconds();
    if (now >= deadline) return;
    double sleep = host.NextWake(real);
    // A paused clock never reaches the deadline, so a near one would only cause pointless short
    // sleeps.
    if (!host.Paused()) sleep = std::min(sleep, deadline - now);
    host.Sleep(sleep);
  }
}
