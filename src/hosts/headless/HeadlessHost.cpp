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
// The keyboard script and the key source are played by the host's KeyFeed (see KeyFeed.h),
// through the same HostKeys steps as the window's demo.
#include "hosts/headless/HeadlessHost.h"

#include <stdexcept>
#include <string>

#include "platform/Ega.h"
#include "platform/ToneQueue.h"

HeadlessHost::HeadlessHost(HeadlessConfig config)
    : config_(std::move(config)), now_(config_.startSeconds) {}

void HeadlessHost::SetKeyScript(const std::string& script) { keys_.feed().SetScript(script); }

void HeadlessHost::SetKeySource(std::function<std::string()> source) {
  keys_.feed().SetSource(std::move(source));
}

bool HeadlessHost::ScriptFinished() const { return keys_.feed().ScriptFinished(); }

double HeadlessHost::Elapsed() const { return now_ - config_.startSeconds - jump_; }

double HeadlessHost::ClockOrigin() const { return config_.startSeconds + jump_; }

void HeadlessHost::WatchMachine(const Ega* ega, ToneQueue* tones) {
  watched_ = ega;
  tones_ = tones;
}

void HeadlessHost::CheckRoundClock() {
  if (roundClockSet_ || config_.roundClockSeconds < 0 || watched_ == nullptr) return;
  const Display shown = watched_->CurrentDisplay();
  if (shown == Display::Title) titleSeen_ = true;
  if (!titleSeen_ || shown != Display::Play) return;
  roundClockSet_ = true;
  if (config_.roundClockSeconds < now_) {
    throw std::runtime_error("the round clock " + std::to_string(config_.roundClockSeconds) +
                             " is already past: the round's set-up begins at " +
                             std::to_string(now_));
  }
  jump_ = config_.roundClockSeconds - now_;
  if (tones_ != nullptr) tones_->ClockSetForward(now_, jump_);
  now_ = config_.roundClockSeconds;
}

bool HeadlessHost::HoldingKeys() const {
  if (roundClockSet_ || config_.roundClockSeconds < 0 || watched_ == nullptr || tones_ == nullptr)
    return false;
  return watched_->CurrentDisplay() == Display::Title && tones_->QueueEnd() > now_;
}

void HeadlessHost::SetTimeHook(std::function<void(double, double)> hook) {
  hook_ = std::move(hook);
}

bool HeadlessHost::HasPlayDisplay() const { return config_.playDisplay; }

double HeadlessHost::Now() {
  CheckRoundClock();
  return now_;
}

void HeadlessHost::WaitUntil(double deadline, bool wakeOnKey) {
  CheckRoundClock();
  if (wakeOnKey) {
    // A key typed at the last poll arrives at once; a scripted wait that runs out first
    // ends the wait there, so that the next poll can type its key.
    if (keys_.TypePending()) {
      NoteKeys();
      return;
    }
    deadline = keys_.WakeAt(now_, deadline);
  }
  MoveTo(deadline);
}

void HeadlessHost::BeforePoll(bool bufferEmpty) {
  CheckRoundClock();
  if (HoldingKeys()) {
    if (bufferEmpty) Advance(config_.pollStepSeconds);
    return;
  }
  if (keys_.TypePending()) {
    NoteKeys();
    return;
  }
  NoteKeys();  // keys typed into it from outside (a replay's)
  if (!bufferEmpty) return;
  Advance(config_.pollStepSeconds);
  keys_.Poll(now_, true);
  NoteKeys();
}

void HeadlessHost::NoteKeys() {
  for (; keysNoted_ < keys_.Arrived(); ++keysNoted_) {
    if (keepKeyTimes_) keyTimes_.push_back(now_);
  }
}

std::int64_t HeadlessHost::SeedOverride() const { return config_.seed; }

std::string HeadlessHost::DataDirectory() const { return config_.dataDir; }

std::vector<std::string> HeadlessHost::DataFolders() const {
  return config_.dataFolders.empty() ? std::vector<std::string>{config_.dataDir}
                                     : config_.dataFolders;
}

void HeadlessHost::Advance(double seconds) {
  if (seconds > 0) MoveTo(now_ + seconds);
}

void HeadlessHost::MoveTo(double t) {
  if (!(t > now_)) return;
  // With the round clock set the limit counts from the round's set-up, so that a longer
  // title takes nothing from the round.
  const double limit =
      (roundClockSet_ ? config_.roundClockSeconds : ClockOrigin()) + config_.untilSeconds;
  const bool timeUp = t > limit;
  if (timeUp) t = limit;
  if (t > now_) {
    const double before = Elapsed();
    now_ = t;
    if (hook_) hook_(before, Elapsed());
  }
  if (timeUp) throw RunStopped(RunStopped::Why::TimeUp);
}
