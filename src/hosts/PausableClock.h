// The game's clock in the window: real time that stands still while the window is paused, so
// every wait, the Rover's ticks and the charge resume exactly where they stopped.
#pragma once

class PausableClock {
 public:
  // `startSeconds` is the game's time at real time 0 (both in seconds).
  explicit PausableClock(double startSeconds = 0) : start_(startSeconds) {}

  // The game's time at real time `realSeconds` (which must not run backwards).
  double Now(double realSeconds) const {
    return start_ + (paused_ ? pausedAt_ : realSeconds) - heldSeconds_;
  }
  // Pausing a paused clock or resuming a running one changes nothing.
  void Pause(double realSeconds) {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = realSeconds;
  }
  void Resume(double realSeconds) {
    if (!paused_) return;
    paused_ = false;
    if (realSeconds > pausedAt_) heldSeconds_ += realSeconds - pausedAt_;
  }
  bool Paused() const { return paused_; }

 private:
  double start_;
  double heldSeconds_ = 0;  // real time spent paused, before the present pause
  double pausedAt_ = 0;
  bool paused_ = false;
};
