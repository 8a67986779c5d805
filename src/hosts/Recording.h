// A session's recording: everything the game was given in one run (the clock as the game read
// it, each key at the poll that found it, the host's forced seed, the data files' digests)
// with the screenshots the player took and, every few seconds of play, a short digest of the
// game state. It is text, read by a person as easily as by botlab-sim --replay:
//
//   BotLab recording 1
//   version 0.9.0
//   host window
//   data BOTLAB.DAT 1f0c2d9e8a7b6c5d
//   seed clock
//   clock 36000.000000
//   sound on
//   t [0.3]a90
//   k 3 y 17 Right 9 = 11 =
//   c 90 4.9 charge=100 boxes=0 player=9,41 ...
//   s 731 52 botlab-20270104-101503.png
//   end 4412 310
//   sum 6d1a0b3c
//
// The game reads the time only as ticks of the PC timer and the keyboard only at its polls,
// so the run is the same wherever those answers are. "clock" is the host's clock at the start
// in seconds after midnight; the "t" lines give the tick of every clock reading in order, in
// runs: a letter a-z is 1-26 readings at the same tick and then one tick on, A-Z the same
// and then two ticks on, one of !$%&()*+,-/:;<>?@^_{|}~ and a letter the letter's readings
// and then 3-25 ticks on, "[N.D]" N readings and then D ticks on; digits after a run repeat
// it that many times in all. "k" lines give keys as pairs: the number of polls since the
// previous key (0 for the same poll), then the key (a character, a key script's name, "="
// for the previous key again, or #HH / #00HH for a byte or an extended key without a name).
// "c READS SECONDS NAME=VALUE..." is a checkpoint, READS clock readings after the previous
// one, SECONDS after the start; it lists the values that changed since the one before.
// "s READS POLLS NAME" a screenshot, taken when the game had made READS clock readings and
// POLLS polls; "sound READS POLLS on|off" the window's speaker switched. "end READS POLLS"
// gives the totals, and a third number when the run was stopped from outside in the
// middle of a wait (Recording::stoppedAfter); "sum" the FNV-1a digest of every byte before
// its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/Checkpoint.h"

constexpr const char* kRecordingMagic = "BotLab recording 1";
// Seconds of play between two checkpoints.
constexpr double kCheckpointSeconds = 5.0;
// The largest recording read: a session of an hour is well under 200 KB.
constexpr std::size_t kMaxRecordingBytes = std::size_t{4} << 20;

struct RecordingHeader {
  std::string version;                                    // the game's version that made it
  std::string host;                                       // "window", "page" or "sim"
  std::vector<std::pair<std::string, std::string>> data;  // data file, its digest
  std::int64_t seed = -1;       // the seed the host forced, -1 for the clock's
  bool playDisplay = true;      // whether the host had the 640 x 350 display
  double clockStart = 36000.0;  // the host's clock at the start, seconds after midnight
  bool sound = true;            // the host's speaker switch at the start
};

struct RecordedKey {
  std::uint64_t poll = 0;  // the poll that found it in the buffer, from 0
  std::string keystroke;
};
struct RecordedShot {
  std::uint64_t reads = 0, polls = 0;  // taken before the next reading or poll after these
  std::string name;
};
struct RecordedCheckpoint {
  std::uint64_t read = 0;  // taken at this clock reading (from 0), before it was answered
  double seconds = 0;      // after the start
  Checkpoint values;       // every value, those carried over from earlier ones included
};
struct RecordedSound {
  std::uint64_t reads = 0, polls = 0;
  bool on = true;
};
// `reads` clock readings at the same tick, then the tick moves on by `advance`; `repeat`
// times in all.
struct ClockRun {
  std::uint64_t reads = 0;
  std::int64_t advance = 0;
  std::uint64_t repeat = 1;
};

struct Recording {
  RecordingHeader header;
  std::vector<ClockRun> clock;
  std::vector<RecordedKey> keys;
  std::vector<RecordedShot> shots;
  std::vector<RecordedCheckpoint> checkpoints;
  std::vector<RecordedSound> sounds;
  std::uint64_t reads = 0, polls = 0;  // the totals
  // When the run was stopped from outside (the window closed, the time up) in the middle of
  // a wait or a look at the clock after its last reading and poll: the count of those calls
  // up to the one that stopped it. 0 when it ended at a reading, a poll or on its own.
  std::uint64_t stoppedAfter = 0;
};

// Builds a recording as the session goes; Text() is the whole file at any moment.
class RecordingWriter {
 public:
  explicit RecordingWriter(RecordingHeader header);
  RecordingHeader& header() { return header_; }

  // The clock reading the game just made, a tick count.
  void ClockRead(std::int64_t tick);
  void Key(std::uint64_t poll, const std::string& keystroke);
  void Shot(std::uint64_t reads, std::uint64_t polls, const std::string& name);
  void Sound(std::uint64_t reads, std::uint64_t polls, bool on);
  // At clock reading `read`, at `seconds` after the start.
  void CheckpointAt(std::uint64_t read, double seconds, const Checkpoint& values);
  // The file as it stands: what is still open closed, the totals and the sum.
  std::string Text(std::uint64_t reads, std::uint64_t polls, std::uint64_t stoppedAfter = 0) const;

 private:
  RecordingHeader header_;
  std::string body_;               // the lines written
  std::string clock_;              // runs since the last "t" line, not yet a line
  std::string keys_;               // keys since the last "k" line, not yet a line
  std::int64_t tick_ = 0;          // the tick of the open run
  std::uint64_t readsAtTick_ = 0;  // readings in the open run
  ClockRun last_{0, 0, 0};         // the last closed run, still counting its repeats
  std::uint64_t lastKeyPoll_ = 0;
  std::string lastKey_;
  std::uint64_t lastCheckpointRead_ = 0;
  Checkpoint lastValues_;

  void CloseRun(std::int64_t advance);
  void FlushLines();
  static void AppendRun(std::string& out, const ClockRun& run);
};

// Reads a recording, every number and count within its bounds; false with a short reason
// ("line 12: ...") when it is damaged, truncated, too large or not a recording at all.
bool ReadRecording(std::string_view text, Recording& out, std::string& error);

// The last line of a recording whose other lines are `text`: "sum " and their digest.
std::string RecordingSumLine(std::string_view text);

// The digest the "data" lines give (FNV-1a, 64 bits, in hex).
std::string DataDigest(const std::vector<std::uint8_t>& bytes);
