// The one way in for keys.
#include "hosts/HostKeys.h"

#include "platform/Host.h"

void HostKeys::Type(const std::string& keystroke) {
  if (keystroke.empty()) return;
  // The hook hears even a key that a full buffer then drops.
  if (typed_) typed_(keystroke);
  PushKeystroke(keystroke);
  ++arrived_;
}

bool HostKeys::TypePending() {
  if (!feed_.HasPending()) return false;
  Type(feed_.TakePending());
  return true;
}

double HostKeys::WakeAt(double now, double deadline) const {
  const double keyAt = feed_.NextKeyAt();
  // A key already due doesn't shorten the wait: now 5, key 4, deadline 8 give 8.
  return keyAt > now && keyAt < deadline ? keyAt : deadline;
}
