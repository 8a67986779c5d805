// When a host on a real clock (the window, the page) presents the card's picture, and how
// long its waits may sleep: a changed picture is presented at most once a display refresh,
// and a wait wakes for the next refresh while the picture differs from the one shown, for
// the cursor's next blink turn while one blinks, and at least once a second.
#pragma once

class FramePacer {
 public:
  static constexpr double kLongestSleepSeconds = 1.0;

  explicit FramePacer(double frameSeconds = 1.0 / 60) : frameSeconds_(frameSeconds) {}
  // One display refresh, in seconds.
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

  // Whether a picture that differs from the one shown (`changed`) is due at `now`: a refresh
  // has passed since the last present.
  bool Due(bool changed, double now) const {
    return changed && now - lastPresent_ >= frameSeconds_;
  }
  void Presented(double now) { lastPresent_ = now; }

  // Seconds from `now` until a wait must look again, at most `longest` (the host's own
  // reasons: a key's repeat, a note going): the next refresh while the picture is `changed`,
  // the cursor's next blink turn while it is `blinking`. Never negative.
  double UntilWake(double now, bool changed, bool blinking,
                   double longest = kLongestSleepSeconds) const;

 private:
  double frameSeconds_;
  double lastPresent_ = -1e9;
};
