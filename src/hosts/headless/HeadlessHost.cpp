// The headless host: a virtual clock and a scripted keyboard.
//
// The time model (see also HeadlessHost.h):
// - The clock starts at config.startSeconds after midnight and never runs backwards. Now()
//   is continuous; it may pass 86400 in a long run, and ReadClock wraps it at midnight.
// - WaitUntil(deadline) jumps to the deadline. With wakeOnKey it stops earlier at the moment
//   a scripted "+S" wait runs out, so that the next poll can type the key; and a key typed at
//   the previous poll arrives at once and ends the wait without moving the clock.
// - Every poll of an empty keyboard costs config.pollStepSeconds, so a prompt polling for
//   ever still uses up virtual time.
// - Nothing moves the clock past config.untilSeconds of elapsed time: the move that would is
//   cut to exactly the limit and then RunStopped(TimeUp) is thrown.
//
// The keyboard script is played on demand: when the game polls an empty keyboard and the
// next key is due, the key is typed but reaches the buffer only at the next poll (or at the
// next wait that wakes on a key). So exactly one scripted key is ever waiting, and the
// play loop's "keep only the newest key" never swallows one. A "+S" wait starts at the first
// empty poll after the key before it was taken.
#include "hosts/headless/HeadlessHost.h"

#include <algorithm>

#include "hosts/KeyScript.h"

HeadlessHost::HeadlessHost(HeadlessConfig config)
    : config_(std::move(config)), now_(config_.startSeconds) {}

void HeadlessHost::SetKeyScript(const std::string& script) {
  script_ = ParseKeyScript(script);
  next_ = 0;
  keyDueAt_ = now_;
  pending_.clear();
}

void HeadlessHost::SetKeySource(std::function<std::string()> source) {
  source_ = std::move(source);
}

bool HeadlessHost::ScriptFinished() const { return next_ >= script_.size() && pending_.empty(); }

double HeadlessHost::Elapsed() const { return now_ - config_.startSeconds; }

void HeadlessHost::SetTimeHook(std::function<void(double, double)> hook) {
  hook_ = std::move(hook);
}

bool HeadlessHost::HasPlayDisplay() const { return config_.playDisplay; }

double HeadlessHost::Now() { return now_; }

void HeadlessHost::WaitUntil(double deadline, bool wakeOnKey) {
  if (wakeOnKey) {
    if (!pending_.empty()) {
      PushKeystroke(pending_);
      pending_.clear();
      return;
    }
    // A key source that answered only a wait has its next key due when the wait runs out,
    // as a script with a key after that wait would.
    const bool keyNext =
        next_ < script_.size() ? !script_[next_].keystroke.empty() : static_cast<bool>(source_);
    if (keyNext && keyDueAt_ > now_ && keyDueAt_ < deadline) {
      MoveTo(keyDueAt_);
      return;
    }
  }
  MoveTo(deadline);
}

void HeadlessHost::BeforePoll(bool bufferEmpty) {
  if (!pending_.empty()) {
    PushKeystroke(pending_);
    pending_.clear();
    return;
  }
  if (!bufferEmpty) return;
  Advance(config_.pollStepSeconds);
  // The key source speaks only where a script would type its next key: all items used and
  // the last wait run out.
  if (next_ >= script_.size() && source_ && now_ >= keyDueAt_) {
    std::vector<KeyScriptItem> more = ParseKeyScript(source_());
    script_.insert(script_.end(), more.begin(), more.end());
  }
  // Waits start now; consecutive waits add up.
  while (next_ < script_.size() && script_[next_].keystroke.empty()) {
    keyDueAt_ = std::max(keyDueAt_, now_) + script_[next_].waitSeconds;
    ++next_;
  }
  if (next_ < script_.size() && now_ >= keyDueAt_) {
    pending_ = script_[next_].keystroke;
    ++next_;
  }
}

int HeadlessHost::SeedOverride() const { return config_.seed; }

std::string HeadlessHost::DataDirectory() const { return config_.dataDir; }

void HeadlessHost::Advance(double seconds) {
  if (seconds > 0) MoveTo(now_ + seconds);
}

void HeadlessHost::MoveTo(double t) {
  if (!(t > now_)) return;
  const double limit = config_.startSeconds + config_.untilSeconds;
  const bool timeUp = t > limit;
  if (timeUp) t = limit;
  if (t > now_) {
    const double before = Elapsed();
    now_ = t;
    if (hook_) hook_(before, Elapsed());
  }
  if (timeUp) throw RunStopped(RunStopped::Why::TimeUp);
}
