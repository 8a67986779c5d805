// Playing a key script and a key source on a host's clock.
#include "hosts/KeyFeed.h"

#include <algorithm>

void KeyFeed::SetScript(const std::string& script) {
  items_ = ParseKeyScript(script);
  next_ = 0;
  pending_.clear();
  dueAt_ = -std::numeric_limits<double>::infinity();
}

void KeyFeed::SetSource(std::function<std::string()> source) { source_ = std::move(source); }

void KeyFeed::Stop() {
  source_ = nullptr;
  items_.clear();
  next_ = 0;
  pending_.clear();
  dueAt_ = -std::numeric_limits<double>::infinity();
}

std::string KeyFeed::TakePending() {
  std::string key;
  key.swap(pending_);
  return key;
}

std::string KeyFeed::Poll(double now, bool bufferEmpty) {
  if (!pending_.empty()) return TakePending();
  if (!bufferEmpty) return "";
  // The source speaks only where a script would type its next key: all items used and the
  // last wait run out.
  if (source_ && next_ >= items_.size() && now >= dueAt_) {
    std::vector<KeyScriptItem> more = ParseKeyScript(source_());
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
    items_.insert(items_.end(), more.begin(), more.end());
  }
  // Waits start now; consecutive waits add up.
  while (next_ < items_.size() && items_[next_].keystroke.empty()) {
    dueAt_ = std::max(dueAt_, now) + items_[next_].waitSeconds;
    ++next_;
  }
  if (next_ < items_.size() && now >= dueAt_) pending_ = items_[next_++].keystroke;
  return "";
}

double KeyFeed::NextKeyAt() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // A wait not yet started (a script just set) starts only at the next poll.
  if (next_ < items_.size()) return items_[next_].keystroke.empty() ? kNever : dueAt_;
  return source_ ? dueAt_ : kNever;
}
