// The two hosts that stand between the game and the host it runs on when a session is
// recorded or replayed. Each passes every call through to that host and watches or answers
// the two things the game reads of the world: the clock's tick and the keys found at a poll.
//
// RecordingHost notes each tick the game reads, each keystroke typed into the buffer with
// the poll that finds it, a checkpoint every few seconds of play and what the host reports
// (a screenshot, the speaker switched); Text() is the recording at any moment.
//
// ReplayHost answers the clock from a recording and types its keys at their polls, so that
// the game plays the recorded run again: the host beneath only moves its own clock up to the
// recorded tick (a jump headless, a real wait in the window). At each checkpoint it compares
// the game's digest with the recording's and stops the run at the first that differs. The
// calls the host itself makes while it is inside a call (the demo's autopilot reading the
// clock at a poll) are neither recorded nor answered: they are no part of what the game read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/HostKeys.h"
#include "hosts/Recording.h"
#include "platform/Host.h"

// Passes every call through to `inner`.
class HostBetween : public Host {
 public:
  explicit HostBetween(Host& inner) : inner_(inner) {}
  HostBetween(const HostBetween&) = delete;
  HostBetween& operator=(const HostBetween&) = delete;
  bool HasPlayDisplay() const override { return inner_.HasPlayDisplay(); }
  double Now() override { return inner_.Now(); }
  std::int64_t SeedOverride() const override { return inner_.SeedOverride(); }
  std::string DataDirectory() const override { return inner_.DataDirectory(); }
  std::vector<std::string> DataFolders() const override { return inner_.DataFolders(); }
  bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                    std::size_t maxBytes) const override {
    return inner_.ReadDataFile(name, bytes, maxBytes);
  }

 protected:
  Host& inner_;
  int inside_ = 0;  // calls into the inner host under way
  // Counts a call into the inner host for as long as it lives (exceptions included).
  struct Inside {
    explicit Inside(int& depth) : depth_(depth) { ++depth_; }
    ~Inside() { --depth_; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
    int& depth_;
  };
};

class RecordingHost : public HostBetween {
 public:
  // Records what the game reads on `inner`, whose keystrokes all go through `keys`;
  // `checkpoint` gives the game state's digest.
  RecordingHost(Host& inner, HostKeys& keys, RecordingHeader header,
                std::function<Checkpoint()> checkpoint);
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // The host took a screenshot named `name` at the call now under way.
  void NoteShot(const std::string& name) { writer_.Shot(reads_, polls_, name); }
  // The host's speaker was switched on or off.
  void NoteSound(bool on) { writer_.Sound(reads_, polls_, on); }
  // Called after every checkpoint (the window saves its file then).
  void SetCheckpointHook(std::function<void()> hook) { checkpointHook_ = std::move(hook); }
  // The recording as it stands. Asked for in the middle of a wait (the page saving it while
  // the game sleeps), it ends in that wait, so that its replay ends where the game stands.
  std::string Text() const {
    return writer_.Text(reads_, polls_, stopped_ || waiting_ ? tail_ : 0);
  }
  std::uint64_t Reads() const { return reads_; }

  double Now() override;
  std::int64_t ClockTick() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                    std::size_t maxBytes) const override;

 private:
  HostKeys& keys_;
  // The waits and looks at the clock since the last reading or poll, and whether the run
  // was stopped in one of them.
  std::uint64_t tail_ = 0;
  bool stopped_ = false;
  bool waiting_ = false;            // inside a wait or a look at the clock of the game's
  mutable RecordingWriter writer_;  // the data files' digests are noted as they are read
  std::function<Checkpoint()> checkpoint_;
  std::function<void()> checkpointHook_;
  std::uint64_t reads_ = 0;  // clock readings answered
  std::uint64_t polls_ = 0;  // polls finished
  std::int64_t startTick_ = 0;
  std::int64_t nextCheckpoint_ = 0;
};

class ReplayHost : public HostBetween {
 public:
  // Plays `recording` on `inner`, typing its keys through `keys`; `checkpoint` gives the game
  // state's digest. The recording must outlive the host.
  ReplayHost(Host& inner, HostKeys& keys, const Recording& recording,
             std::function<Checkpoint()> checkpoint);

  // What to do at each screenshot of the recording (the simulator writes the picture).
  void SetShotHook(std::function<void(const std::string& name)> hook) { shot_ = std::move(hook); }
  // At the recording's end: stop the run (the simulator), or hand the game over to the host
  // beneath and carry on (the window).
  void HandOverAtEnd(bool handOver) { handOverAtEnd_ = handOver; }
  // Called once when the recording has ended and the game was handed over.
  void SetHandedOverHook(std::function<void()> hook) { handedOver_ = std::move(hook); }
  // Ends the replay where it stands: from now on every call goes to the host beneath.
  void TakeOver() { replaying_ = false; }
  bool Replaying() const { return replaying_; }
  // Takes the screenshots due where the run stands (at the end of a run: those the game made
  // no call after).
  void TakeDueShots();
  // The line that says where the run and the recording parted, "" while they agree.
  const std::string& Parted() const { return parted_; }
  // Whether the whole recording was played: every reading and poll answered, or the game
  // asked for more.
  bool Finished() const {
    return finished_ || (reads_ == recording_.reads && polls_ == recording_.polls);
  }
  // The clock readings and polls played so far.
  std::uint64_t Reads() const { return reads_; }
  std::uint64_t Polls() const { return polls_; }

  double Now() override;
  std::int64_t ClockTick() override;
  void WaitUntil(double deadline, bool wakeOnKey) override;
  void BeforePoll(bool bufferEmpty) override;
  std::int64_t SeedOverride() const override { return recording_.header.seed; }
  bool HasPlayDisplay() const override { return recording_.header.playDisplay; }
  // Notes a data file that is not the one the recording was made with.
  bool ReadDataFile(const std::string& name, std::vector<std::uint8_t>& bytes,
                    std::size_t maxBytes) const override;
  // The data files read that differ from the recording's.
  const std::vector<std::string>& OtherData() const { return otherData_; }

 private:
  HostKeys& keys_;
  const Recording& recording_;
  std::function<Checkpoint()> checkpoint_;
  std::function<void(const std::string&)> shot_;
  std::function<void()> handedOver_;
  bool replaying_ = true;
  bool handOverAtEnd_ = false;
  bool finished_ = false;
  std::string parted_;
  std::uint64_t reads_ = 0, polls_ = 0;
  // Where the clock's runs stand: the run, the repeats of it played, the readings left of
  // the present one, the tick.
  std::size_t run_ = 0;
  std::uint64_t repeatsDone_ = 0;
  std::uint64_t readsLeft_ = 0;
  bool runStarted_ = false;
  std::int64_t tick_ = 0;
  std::size_t nextKey_ = 0, nextShot_ = 0, nextCheckpoint_ = 0;
  mutable std::vector<std::string> otherData_;

  std::uint64_t tail_ = 0;  // waits and looks at the clock after the last reading and poll
  bool NextTick(std::int64_t& tick);
  // At a wait or a look at the clock: ends the replay where the recorded run was stopped.
  void CountTail();
  void CheckPoint(std::int64_t tick);
  // The recording has ended: hands over or stops.
  void End();
};
