#include "platform/ToneQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/Host.h"
#include "platform/Services.h"

namespace {

constexpr int kRestLow = 32000;  // 32000 Hz and 32767 Hz are the game's rests
constexpr int kRestHigh = 32767;
constexpr double kLongestTicks = 65535;  // the longest tone the PC's timer can count
constexpr double kHistorySeconds = 60;   // what a trimming queue keeps behind the clock

bool IsRest(int frequency) { return frequency == kRestLow || frequency == kRestHigh; }

}  // namespace

ToneQueue::ToneQueue(Host* host) : host_(host) {}

void ToneQueue::SetHost(Host* host) { host_ = host; }

Host& ToneQueue::host() const { return host_ ? *host_ : CurrentHost(); }

double ToneQueue::Now() const { return host().Now(); }

void ToneQueue::SetKeepHistory(bool keep) {
  std::lock_guard lock(mutex_);
  keepHistory_ = keep;
}

void ToneQueue::WaitForRoom() {
  for (;;) {
    const double now = Now();
    while (!noteEnds_.empty() && noteEnds_.front() <= now) noteEnds_.pop_front();
    if (noteEnds_.size() < static_cast<std::size_t>(kCapacity)) return;
    // Room comes when the oldest notes beyond the last kCapacity - 1 have ended.
    host().WaitUntil(noteEnds_[noteEnds_.size() - kCapacity], false);
  }
}

void ToneQueue::WaitFor(double deadline) {
  if (deadline > Now()) host().WaitUntil(deadline, false);
}

void ToneQueue::Add(double start, int frequency, double sound, double silent, bool rest) {
  const double now = keepHistory_ ? 0 : Now();
  std::lock_guard lock(mutex_);
  if (rest) {
    if (silent > 0) events_.push_back({start, silent, frequency, true});
  } else {
    if (sound > 0) events_.push_back({start, sound, frequency, false});
    if (silent > 0) events_.push_back({start + sound, silent, frequency, true});
  }
  end_ = start + sound + silent;
  noteEnds_.push_back(end_);
  if (!keepHistory_) Trim(std::min(start, now));
}

void ToneQueue::Trim(double now) {
  // Called with mutex_ held. Drops in batches so the cost per event stays small.
  std::size_t old = 0;
  while (old < events_.size() && events_[old].start + events_[old].length < now - kHistorySeconds)
    ++old;
  if (old >= 256 || (old > 0 && old * 2 >= events_.size())) {
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(old));
    dropped_ += old;
  }
}

void ToneQueue::Tone(int frequency, double ticks) {
  if (!(ticks > 0)) ticks = 0;  // also catches NaN
  const double seconds = std::min(ticks, kLongestTicks) / kTicksPerSecond;
  const bool rest = IsRest(frequency);
  if (state_.foreground) {
    // A foreground tone waits for everything queued before it, then starts and returns. It
    // starts where the queue ended even when the wait overshot a little, so the timeline has
    // no gaps the PC would not have had.
    const double start = std::max(end_, Now());
    WaitFor(start);
    if (seconds > 0) Add(start, frequency, rest ? 0 : seconds, rest ? seconds : 0, rest);
    return;
  }
  if (seconds <= 0) return;
  WaitForRoom();
  Add(std::max(end_, Now()), frequency, rest ? 0 : seconds, rest ? seconds : 0, rest);
}

void ToneQueue::Music(const std::string& notes) {
  const std::vector<MusicNote> parsed = ParseMusic(notes, state_);
  bool pendingForeground = false;  // foreground notes of this string not yet waited for
  for (const MusicNote& note : parsed) {
    if (!note.foreground && pendingForeground) {
      WaitFor(end_);
      pendingForeground = false;
    }
    WaitForRoom();
    Add(std::max(end_, Now()), note.frequency, note.soundSeconds, note.silentSeconds,
        note.frequency == 0);
    pendingForeground = pendingForeground || note.foreground;
  }
  if (pendingForeground) WaitFor(end_);
}

const std::vector<ToneEvent>& ToneQueue::Events() const { return events_; }

std::vector<ToneEvent> ToneQueue::EventsSince(std::size_t index) const {
  std::lock_guard lock(mutex_);
  const std::size_t from = index > dropped_ ? index - dropped_ : 0;
  if (from >= events_.size()) return {};
  return {events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end()};
}

std::size_t ToneQueue::TakeEvents(std::size_t index, std::vector<ToneEvent>& out) const {
  std::lock_guard lock(mutex_);
  const std::size_t from = index > dropped_ ? index - dropped_ : 0;
  if (from < events_.size()) {
    out.insert(out.end(), events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end());
  }
  return dropped_ + events_.size();
}

std::size_t ToneQueue::EventCount() const {
  std::lock_guard lock(mutex_);
  return dropped_ + events_.size();
}

double ToneQueue::QueueEnd() const { return end_; }

void ToneQueue::ClockSetForward(double at, double seconds) {
  const std::lock_guard<std::mutex> lock(mutex_);
  for (ToneEvent& e : events_) {
    if (e.start + e.length > at) e.start += seconds;
  }
  for (double& end : noteEnds_) {
    if (end > at) end += seconds;
  }
  if (end_ > at) end_ += seconds;
}
