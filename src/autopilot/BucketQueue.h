// The search's queue: cells waiting for their turn, by their ticks from the start, in a
// ring of buckets, one bucket a tick. No move is longer than the ring, so the cells waiting
// never span more than it: a bucket is the ticks modulo its size. Each cell waits in at most
// one bucket (a shorter way moves it), the buckets being lists through the cells; a bit a
// bucket marks those holding any.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace autopilot {

// The cells are numbered 0 to kCells - 1.
template <int kCells>
class BucketQueue {
 public:
  static constexpr int kBuckets = 2048;

  BucketQueue() {
    head_.fill(kNone);
    bucketOf_.fill(kNone);
  }
  // Starts again from tick 0, empty.
  void Restart() {
    while (!Empty()) {
      int ticks = 0;
      Take(ticks);
    }
    now_ = 0;
  }
  bool Empty() const { return waiting_ == 0; }
  // Puts a cell in the bucket of `ticks` (never earlier than the last one taken, nor a whole
  // ring later), out of the one it was waiting in.
  void Put(int cell, int ticks) {
    Remove(cell);
    const int b = ticks & (kBuckets - 1);
    next_[Index(cell)] = head_[Index(b)];
    prev_[Index(cell)] = kNone;
    if (head_[Index(b)] != kNone) prev_[Index(head_[Index(b)])] = static_cast<std::int16_t>(cell);
    head_[Index(b)] = static_cast<std::int16_t>(cell);
    bucketOf_[Index(cell)] = static_cast<std::int16_t>(b);
    used_[Index(b >> 6)] |= std::uint64_t{1} << (b & 63);
    ++waiting_;
  }
  // Takes a cell of the earliest bucket holding any (the last put there first); `ticks`
  // becomes that bucket's ticks. Only when not Empty().
  int Take(int& ticks) {
    for (;;) {
      const int b = now_ & (kBuckets - 1);
      const std::uint64_t bits = used_[Index(b >> 6)] >> (b & 63);
      if (bits != 0) {
        now_ += std::countr_zero(bits);
        break;
      }
      now_ += 64 - (b & 63);
    }
    ticks = now_;
    const int cell = head_[Index(now_ & (kBuckets - 1))];
    Remove(cell);
    return cell;
  }

 private:
  static constexpr std::int16_t kNone = -1;
  static_assert(kCells > 0 && kCells <= 32767);  // cell numbers fit the lists' links
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  void Remove(int cell) {
    const int b = bucketOf_[Index(cell)];
    if (b == kNone) return;
    const int before = prev_[Index(cell)], after = next_[Index(cell)];
    if (before != kNone)
      next_[Index(before)] = static_cast<std::int16_t>(after);
    else
      head_[Index(b)] = static_cast<std::int16_t>(after);
    if (after != kNone) prev_[Index(after)] = static_cast<std::int16_t>(before);
    if (head_[Index(b)] == kNone) used_[Index(b >> 6)] &= ~(std::uint64_t{1} << (b & 63));
    bucketOf_[Index(cell)] = kNone;
    --waiting_;
  }

  std::array<std::int16_t, kBuckets> head_{};
  std::array<std::uint64_t, kBuckets / 64> used_{};
  std::array<std::int16_t, kCells> next_{}, prev_{}, bucketOf_{};
  int waiting_ = 0, now_ = 0;
};

}  // namespace autopilot
