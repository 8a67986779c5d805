// Recording a session and playing one again, between the game and its host.
#include "hosts/SessionHosts.h"

#include <cmath>
#include <cstdio>

namespace {

std::int64_t CheckpointTicks() {
  return static_cast<std::int64_t>(std::llround(kCheckpointSeconds * kTicksPerSecond));
}

}  // namespace

// ---- Recording ----------------------------------------------------------------------------

RecordingHost::RecordingHost(Host& inner, HostKeys& keys, RecordingHeader header,
                             std::function<Checkpoint()> checkpoint)
    : HostBetween(inner),
      keys_(keys),
      writer_(std::move(header)),
      checkpoint_(std::move(checkpoint)),
      startTick_(ClockTickAt(writer_.header().clockStart)),
      nextCheckpoint_(startTick_ + CheckpointTicks()) {
  // A keystroke typed inside a poll is found by that poll; one typed in a wait, by the next.
  // Either way it is the poll that polls_ (the polls finished) numbers.
  keys_.SetTypedHook([this](const std::string& keystroke) { writer_.Key(polls_, keystroke); });
}

RecordingHost::~RecordingHost() { keys_.SetTypedHook(nullptr); }

double RecordingHost::Now() {
  if (inside_ > 0) return inner_.Now();
  ++tail_;
  const Inside inside(inside_);
  waiting_ = true;
  try {
    const double now = inner_.Now();
    waiting_ = false;
    return now;
  } catch (const RunStopped&) {
    stopped_ = true;
    waiting_ = false;
    throw;
  }
}

std::int64_t RecordingHost::ClockTick() {
  if (inside_ > 0) return inner_.ClockTick();
  std::int64_t tick = 0;
  {
    const Inside inside(inside_);
    tick = inner_.ClockTick();
  }
  tail_ = 0;
  if (tick >= nextCheckpoint_ && checkpoint_) {
    const double seconds = static_cast<double>(tick - startTick_) / kTicksPerSecond;
    writer_.CheckpointAt(reads_, seconds, checkpoint_());
    nextCheckpoint_ = tick + CheckpointTicks();
    if (checkpointHook_) checkpointHook_();
  }
  writer_.ClockRead(tick);
  ++reads_;
  return tick;
}

void RecordingHost::WaitUntil(double deadline, bool wakeOnKey) {
  if (inside_ > 0) {
    inner_.WaitUntil(deadline, wakeOnKey);
    return;
  }
  ++tail_;
  const Inside inside(inside_);
  waiting_ = true;
  try {
    inner_.WaitUntil(deadline, wakeOnKey);
    waiting_ = false;
  } catch (const RunStopped&) {
    stopped_ = true;
    waiting_ = false;
    throw;
  }
}

void RecordingHost::BeforePoll(bool bufferEmpty) {
  if (inside_ > 0) {
    inner_.BeforePoll(bufferEmpty);
    return;
  }
  {
    const Inside inside(inside_);
    inner_.BeforePoll(bufferEmpty);
  }
  tail_ = 0;
  ++polls_;
}

bool RecordingHost::ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                                 std::size_t maxBytes) const {
  const bool read = inner_.ReadDataFile(name, bytes, maxBytes);
  if (read) {
    auto& data = writer_.header().data;
    const std::string digest = DataDigest(bytes);
    bool noted = false;
    for (auto& [file, known] : data) {
      if (file == name) {
        known = digest;
        noted = true;
      }
    }
    if (!noted) data.emplace_back(name, digest);
  }
  return read;
}

// ---- Replay -------------------------------------------------------------------------------

ReplayHost::ReplayHost(Host& inner, HostKeys& keys, const Recording& recording,
                       std::function<Checkpoint()> checkpoint)
    : HostBetween(inner),
      keys_(keys),
      recording_(recording),
      checkpoint_(std::move(checkpoint)),
      tick_(ClockTickAt(recording.header.clockStart)) {}

bool ReplayHost::NextTick(std::int64_t& tick) {
  const std::vector<ClockRun>& runs = recording_.clock;
  while (readsLeft_ == 0) {
    if (runStarted_) {
      tick_ += runs[run_].advance;
      if (++repeatsDone_ >= runs[run_].repeat) {
        ++run_;
        repeatsDone_ = 0;
      }
    }
    if (run_ >= runs.size()) return false;
    readsLeft_ = runs[run_].reads;
    runStarted_ = true;
  }
  --readsLeft_;
  tick = tick_;
  return true;
}

void ReplayHost::TakeDueShots() {
  const std::vector<RecordedShot>& shots = recording_.shots;
  while (nextShot_ < shots.size() && shots[nextShot_].reads <= reads_ &&
         shots[nextShot_].polls <= polls_) {
    if (shot_) shot_(shots[nextShot_].name);
    ++nextShot_;
  }
}

void ReplayHost::CheckPoint(std::int64_t) {
  const std::vector<RecordedCheckpoint>& points = recording_.checkpoints;
  while (nextCheckpoint_ < points.size() && points[nextCheckpoint_].read <= reads_) {
    const RecordedCheckpoint& point = points[nextCheckpoint_++];
    if (!checkpoint_) continue;
    const Checkpoint now = checkpoint_();
    for (const CheckpointValue& said : point.values) {
      for (const CheckpointValue& is : now) {
        if (is.name != said.name || is.value == said.value) continue;
        char at[32];
        std::snprintf(at, sizeof at, "%.1f", point.seconds);
        parted_ = "the run and the recording part at " + std::string(at) +
                  " s: " + CheckpointWords(is.name) + " is " + is.value + ", the recording says " +
                  said.value;
        replaying_ = false;
        throw RunStopped(RunStopped::Why::TimeUp);
      }
    }
  }
}

void ReplayHost::End() {
  finished_ = true;
  replaying_ = false;
  if (!handOverAtEnd_) throw RunStopped(RunStopped::Why::TimeUp);
  if (handedOver_) handedOver_();
}

std::int64_t ReplayHost::ClockTick() {
  if (!replaying_ || inside_ > 0) return inner_.ClockTick();
  TakeDueShots();
  CheckPoint(tick_);
  std::int64_t tick = 0;
  if (!NextTick(tick)) {
    End();
    return inner_.ClockTick();
  }
  // The host's own clock comes up to the recorded tick: a jump headless, a wait in the
  // window, which thereby plays the recording at its own pace.
  const double start = ClockTickStart(tick);
  {
    const Inside inside(inside_);
    if (inner_.Now() < start) inner_.WaitUntil(start, false);
    // The host beneath sees the reading too (the window takes a screenshot asked for then);
    // what it would answer is the recording's to say.
    inner_.ClockTick();
  }
  ++reads_;
  return tick;
}

void ReplayHost::CountTail() {
  if (!replaying_ || inside_ > 0 || recording_.stoppedAfter == 0 || reads_ != recording_.reads ||
      polls_ != recording_.polls) {
    return;
  }
  if (++tail_ >= recording_.stoppedAfter) End();
}

double ReplayHost::Now() {
  CountTail();
  return inner_.Now();
}

void ReplayHost::WaitUntil(double deadline, bool wakeOnKey) {
  CountTail();
  // A key the recording has for the next poll arrived during this wait and ended it.
  if (replaying_ && wakeOnKey && nextKey_ < recording_.keys.size() &&
      recording_.keys[nextKey_].poll == polls_) {
    return;
  }
  const Inside inside(inside_);
  inner_.WaitUntil(deadline, wakeOnKey);
}

void ReplayHost::BeforePoll(bool bufferEmpty) {
  if (!replaying_ || inside_ > 0) {
    inner_.BeforePoll(bufferEmpty);
    return;
  }
  TakeDueShots();
  if (polls_ >= recording_.polls) {
    End();
    inner_.BeforePoll(bufferEmpty);
    return;
  }
  bool typed = false;
  const std::vector<RecordedKey>& keys = recording_.keys;
  while (nextKey_ < keys.size() && keys[nextKey_].poll == polls_) {
    keys_.Type(keys[nextKey_++].keystroke);
    typed = true;
  }
  {
    const Inside inside(inside_);
    // The keys are in: the host beneath sees a buffer that is not empty, as it did when they
    // arrived (the headless host then lets no time pass).
    inner_.BeforePoll(bufferEmpty && !typed);
  }
  ++polls_;
}

bool ReplayHost::ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                              std::size_t maxBytes) const {
  const bool read = inner_.ReadDataFile(name, bytes, maxBytes);
  for (const auto& [file, digest] : recording_.header.data) {
    if (file == name && (!read || DataDigest(bytes) != digest)) otherData_.push_back(name);
  }
  return read;
}
