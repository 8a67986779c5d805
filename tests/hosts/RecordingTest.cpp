// Session recordings: the format reads back what was written, a damaged or hostile file is
// refused with a short reason, a recorded run replays exactly, and a replay that parts from
// its recording stops at the first checkpoint that differs and says how.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "hosts/Machine.h"
#include "hosts/Recording.h"
#include "hosts/SessionHosts.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Ega.h"
#include "platform/KeyCodes.h"
#include "shell/Shell.h"
#include "state/Checkpoint.h"
#include "state/GameState.h"
#include "support/CaseNames.h"
#include "support/JumpHost.h"

namespace {

// Builds recordings in three ways: by feeding RecordingWriter directly, by spoiling a good text
// and sealing it again, and by running the whole program with a RecordingHost between Machine and
// HeadlessHost. ReadRecording turns the text back into a Recording, which is either compared with
// what went in or handed to a ReplayHost. Whole runs go through Record and Replay, which fill the
// same SessionRun so that state, picture, tones and key count can be compared field by field. Both
// read the game from the global G, so one run's results have to be taken before the next run
// starts.
RecordingHeader Header() {
  RecordingHeader h;
  h.version = "test";
  h.host = "sim";
  h.clockStart = 36000.0;
  return h;
}

// The sum line is computed over everything before it and must come last, so text added after
// sealing needs sealing again.
std::string Sealed(const std::string& withoutSum) {
  return withoutSum + RecordingSumLine(withoutSum);
}

// `text` with its sum line dropped, `from` replaced by `to` once, then sealed again.
std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
  // The last "sum " is the sum line. The body is sealed again after the edit so that the reader
  // gets past the sum check and refuses the text for the fault the case is about.
  std::string body = text.substr(0, text.rfind("sum "));
  const std::size_t at = body.find(from);
  // Does not stop the test, hence the check before replace, which would throw on npos. A case
  // whose `from` is no longer in the text is reported here and not passed over as an unspoiled
  // recording.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) body.replace(at, from.size(), to);
  return Sealed(body);
}

// ---- The clock's runs ---------------------------------------------------------------------

struct TickCase {
  const char* name;
  std::vector<std::int64_t> ticks;  // after the clock's start tick
};

// Ticks for `count` moments `step` ticks apart, each read `reads` times: Steady(30, 2, 2) gives 0,
// 0, 2, 2, ... 58, 58, which is 60 readings.
std::vector<std::int64_t> Steady(int count, int reads, int step) {
  std::vector<std::int64_t> ticks;
  for (int i = 0; i < count; ++i) {
    for (int r = 0; r < reads; ++r) ticks.push_back(static_cast<std::int64_t>(i) * step);
  }
  return ticks;
}

class ClockRunsTest : public ::testing::TestWithParam<TickCase> {};

// Writes the readings, reads the text back and asks a ReplayHost for the same number of readings.
// How the writer packs them is left open; only the ticks that come out count.
TEST_P(ClockRunsTest, ReplayAnswersEveryReadingAsRecorded) {
  const std::int64_t start = ClockTickAt(36000.0);
  RecordingWriter writer(Header());
  for (const std::int64_t t : GetParam().ticks) writer.ClockRead(start + t);
  // The totals, readings and then polls, go into the end line. The reader checks the readings
  // against the clock's runs, so the count must be exact.
  const std::string text = writer.Text(GetParam().ticks.size(), 0);
  Recording recording;
  std::string error;
  ASSERT_TRUE(ReadRecording(text, recording, error)) << error << "\n" << text;
  JumpHost inner(36000.0);
  HostKeys keys;
  // No function for checkpoints is needed, as this recording holds none.
  ReplayHost replay(inner, keys, recording, nullptr);
  for (std::size_t i = 0; i < GetParam().ticks.size(); ++i) {
    ASSERT_EQ(replay.ClockTick(), start + GetParam().ticks[i]) << "reading " << i << "\n" << text;
    // The host's own clock has come up to the tick answered.
    EXPECT_GE(ClockTickAt(inner.Now()), start + GetParam().ticks[i]);
  }
  // One reading more than the recording holds ends the replay.
  EXPECT_THROW(replay.ClockTick(), RunStopped);
  EXPECT_TRUE(replay.Finished());
}

// The cases vary how many readings share a tick and how far apart the ticks lie. Alternating
// changes both: its gaps are 3, 4, 3, 4 and 1 ticks, and its last two ticks are read once and
// three times. The names become test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Recording, ClockRunsTest,
                         ::testing::Values(TickCase{"OneReadingATick", Steady(400, 1, 1)},
                                           TickCase{"ManyReadingsATick", Steady(5, 40, 1)},
                                           TickCase{"SkippedTicks", Steady(30, 2, 2)},
                                           TickCase{"PausesOfSeveralTicks", Steady(30, 3, 7)},
                                           TickCase{"LongJumps", Steady(4, 1, 1000)},
                                           TickCase{"FirstReadingLater", {5, 5, 6, 9, 9, 9}},
                                           TickCase{"Alternating",
                                                    {0, 0, 3, 3, 7, 7, 10, 10, 14, 15, 15, 15}},
                                           TickCase{"OneReading", {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Keys, screenshots, checkpoints -------------------------------------------------------

TEST(RecordingFormat, KeysShotsAndCheckpointsReadBackAsWritten) {
  // Keystrokes that a format of words and lines could easily lose: a blank, "#", which also starts
  // a skipped line, "=", which is refused when it stands bare as the first key, control bytes, and
  // a byte beyond ASCII. The extended key is given its length because a string built from the
  // literal alone would end at its leading zero byte.
  const std::vector<RecordedKey> keys = {
      {0, "y"},
      {0, "y"},  // the same key at the same poll
      {3, keys::ExtendedKeystroke(keys::kScanRight)},
      {9, keys::ExtendedKeystroke(keys::kScanRight)},
      {9, std::string(1, keys::kEscChar)},
      {40, "="},
      {41, "#"},
      {42, " "},
      {43, std::string(1, '\x01')},
      {44, std::string("\0\x49", 2)},  // an extended key without a name
      {45, "\xE9"},
      {1000000, "7"},
  };
  RecordingWriter writer(Header());
  for (int i = 0; i < 20; ++i) writer.ClockRead(ClockTickAt(36000.0) + i);
  for (const RecordedKey& k : keys) writer.Key(k.poll, k.keystroke);
  // Only charge and field change between the two checkpoints, while boxes stays. That shows both
  // halves of the scheme: the text leaves boxes out of the second line, and the reader fills it in
  // again.
  Checkpoint first = {{"charge", "100"}, {"boxes", "0"}, {"field", "0abc"}};
  Checkpoint second = {{"charge", "95"}, {"boxes", "0"}, {"field", "0abd"}};
  writer.CheckpointAt(5, 2.5, first);
  writer.CheckpointAt(12, 7.5, second);
  writer.Shot(7, 3, "botlab-20270104-101503.png");
  writer.Sound(8, 4, false);
  // Polls count from 0, so a last key at poll 1000000 needs a total of 1000001; a key past the
  // last poll is refused.
  const std::string text = writer.Text(20, 1000001);

  Recording r;
  std::string error;
  ASSERT_TRUE(ReadRecording(text, r, error)) << error << "\n" << text;
  ASSERT_EQ(r.keys.size(), keys.size()) << text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(r.keys[i].poll, keys[i].poll) << i;
    EXPECT_EQ(r.keys[i].keystroke, keys[i].keystroke) << i << "\n" << text;
  }
  ASSERT_EQ(r.checkpoints.size(), 2u);
  EXPECT_EQ(r.checkpoints[0].read, 5u);
  EXPECT_EQ(r.checkpoints[1].read, 12u);
  EXPECT_DOUBLE_EQ(r.checkpoints[1].seconds, 7.5);
  // The second line lists only what changed; the values carry over.
  EXPECT_EQ(r.checkpoints[1].values, second);
  // The 7 is the distance in readings from the checkpoint before, 12 - 5, whereas the 7.5 is the
  // checkpoint's own time and not a distance.
  EXPECT_NE(text.find("c 7 7.5 charge=95 field=0abd\n"), std::string::npos) << text;
  ASSERT_EQ(r.shots.size(), 1u);
  EXPECT_EQ(r.shots[0].reads, 7u);
  EXPECT_EQ(r.shots[0].polls, 3u);
  EXPECT_EQ(r.shots[0].name, "botlab-20270104-101503.png");
  ASSERT_EQ(r.sounds.size(), 1u);
  EXPECT_FALSE(r.sounds[0].on);
  EXPECT_EQ(r.reads, 20u);
  EXPECT_EQ(r.polls, 1000001u);
  EXPECT_EQ(r.header.version, "test");
  EXPECT_DOUBLE_EQ(r.header.clockStart, 36000.0);
}

// ---- Refusals -----------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and have only the
  // good text to work from.
  std::string (*make)(const std::string& good);
  const char* reason;  // a piece of the reason given
};

// A small good recording to spoil.
std::string GoodRecording() {
  // The refusal cases look for exact pieces of this text, such as "k 1 y", "end 30 3",
  // "charge=100" and "botlab-1.png". A change to the values here must be made in kRefusals too.
  RecordingHeader h = Header();
  h.data = {{"BOTLAB.DAT", "2b6416e56a774d7b"}};
  RecordingWriter writer(h);
  // Two readings to a tick: 30 readings over ticks 0 to 14.
  for (int i = 0; i < 30; ++i) writer.ClockRead(ClockTickAt(36000.0) + i / 2);
  writer.Key(1, "y");
  writer.Key(2, keys::ExtendedKeystroke(keys::kScanLeft));
  writer.CheckpointAt(10, 0.3, {{"charge", "100"}});
  writer.Shot(12, 2, "botlab-1.png");
  return writer.Text(30, 3);
}

// Cases that use Edited or Sealed carry a right sum and test the checks behind it; the others are
// meant to fail earlier. The inserted clock lines each aim at a different bound: [1000000.0]999999
// asks for about a million million readings, [0.4000000] has too many ticks in a single run, and
// [0.1000000]9 keeps its run at 1000000 ticks but comes to 9000000 in all, so the limit of two
// days catches it.
const RefusalCase kRefusals[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "not a BotLab recording"},
    {"OtherFile", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n"); },
     "not a BotLab recording"},
    {"LaterFormat",
     [](const std::string& g) { return Edited(g, "BotLab recording 1", "BotLab recording 2"); },
     "not a BotLab recording"},
    {"CutShort", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "cut short"},
    {"CutBeforeItsSum", [](const std::string& g) { return g.substr(0, g.rfind("sum ")); },
     "cut short"},
    {"OneByteChanged",
     [](const std::string& g) {
       // Left unsealed on purpose, so that the old sum no longer fits. The first "k " may be the
       // end of "clock " and not a key line; the digit behind it is a 3 there and a 1 in the key
       // line, so writing a 2 changes the text in either place.
       std::string bad = g;
       bad[bad.find("k ") + 2] = '2';
       return bad;
     },
     "sum does not match"},
    {"NoEnd", [](const std::string& g) { return Sealed(g.substr(0, g.find("end "))); },
     "no end line"},
    {"ReadingsDoNotAddUp", [](const std::string& g) { return Edited(g, "end 30", "end 31"); },
     "do not add up"},
    {"KeyAfterTheLastPoll", [](const std::string& g) { return Edited(g, "k 1 y", "k 9 y"); },
     "after its last poll"},
    {"NotAKey", [](const std::string& g) { return Edited(g, "k 1 y", "k 1 Banana"); }, "not a key"},
    {"CountWithoutKey", [](const std::string& g) { return Edited(g, "k 1 y", "k 1"); },
     "without its key"},
    {"EqualsWithNothingBefore", [](const std::string& g) { return Edited(g, "k 1 y", "k 1 ="); },
     "not a key"},
    {"ShotOutsideItsFolder",
     [](const std::string& g) { return Edited(g, "botlab-1.png", "../../botlab-1.png"); },
     "NAME.png"},
    {"ShotNotAPicture",
     [](const std::string& g) { return Edited(g, "botlab-1.png", "botlab-1.sh"); }, "NAME.png"},
    {"HiddenShot", [](const std::string& g) { return Edited(g, "botlab-1.png", ".png.png"); },
     "NAME.png"},
    {"HugeRepeat",
     [](const std::string& g) { return Edited(g, "\nt ", "\nt a99999999999999999\nt "); },
     "out of bounds"},
    {"EndlessReadings",
     [](const std::string& g) { return Edited(g, "\nt ", "\nt [1000000.0]999999\nt "); },
     "clock readings"},
    {"ClockOnForWeeks",
     [](const std::string& g) { return Edited(g, "\nt ", "\nt [0.4000000]\nt "); },
     "out of bounds"},
    {"ClockRunsManyDays",
     [](const std::string& g) { return Edited(g, "\nt ", "\nt [0.1000000]9\nt "); }, "two days"},
    {"BadRun", [](const std::string& g) { return Edited(g, "\nt ", "\nt [3.x]\nt "); },
     "not [READS.TICKS]"},
    {"StrayByteInTheClock", [](const std::string& g) { return Edited(g, "\nt ", "\nt a'b\nt "); },
     "clock line holds"},
    {"ControlByte", [](const std::string& g) { return Edited(g, "host sim", "host s\x1bim"); },
     "control byte"},
    {"LongLine",
     [](const std::string& g) { return Edited(g, "host sim", "# " + std::string(5000, 'x')); },
     "longer than"},
    {"NoClock", [](const std::string& g) { return Edited(g, "clock 36000.000000\n", ""); },
     "clock line"},
    {"ClockPastMidnight",
     [](const std::string& g) { return Edited(g, "clock 36000.000000", "clock 86400"); },
     "second of the day"},
    {"SeedTooLarge",
     [](const std::string& g) { return Edited(g, "seed clock", "seed 4294967296"); }, "seed"},
    {"CheckpointValueWithControls",
     [](const std::string& g) { return Edited(g, "charge=100", "charge=1\t00"); }, "plain text"},
    {"LinesAfterTheEnd",
     [](const std::string& g) { return Edited(g, "end 30 3\n", "end 30 3\nk 0 y\n"); },
     "after its end"},
    {"Oversized",
     [](const std::string& g) {
       // Skipped lines swell the text while "host sim" is put back at the end, so size is the only
       // fault. Each line has 4002 characters because one of 5002 is refused as too long, as
       // LongLine shows, and that would hide the reason wanted here.
       return Edited(
           g, "host sim", "# " + std::string(4000, 'x') + "\n" + [] {
             std::string lines;
             // Running on while the size equals the limit makes these lines alone larger than it,
             // whatever the rest of the recording adds.
             while (lines.size() <= kMaxRecordingBytes)
               lines += "# " + std::string(4000, 'x') + "\n";
             return lines;
           }() + "host sim");
     },
     "larger than"},
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, IsRefusedWithItsReason) {
  const std::string good = GoodRecording();
  Recording r;
  std::string error;
  // The good text has to be accepted first, or a refusal below would prove nothing about the edit.
  // It also fills `r`, which matters for the last check.
  ASSERT_TRUE(ReadRecording(good, r, error)) << error << "\n" << good;
  const std::string bad = GetParam().make(good);
  EXPECT_FALSE(ReadRecording(bad, r, error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  // One short line.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_LT(error.size(), 160u) << error;
  // `r` still held the good recording before the second call, so a refusal must clear it and not
  // leave the old clock and keys for a caller to replay.
  EXPECT_TRUE(r.clock.empty() && r.keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Recording, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown header line and an unknown checkpoint value are both passed over, and humour does not
// turn up among the values read. A higher number in the first line is another matter: LaterFormat
// is refused.
TEST(RecordingFormat, LinesOfALaterVersionAreSkipped) {
  const std::string good = GoodRecording();
  Recording r;
  std::string error;
  const std::string later = Edited(Edited(good, "host sim", "host sim\nmood cheerful"),
                                   "charge=100", "charge=100 humour=3");
  ASSERT_TRUE(ReadRecording(later, r, error)) << error;
  ASSERT_EQ(r.checkpoints.size(), 1u);
  EXPECT_EQ(r.checkpoints[0].values, (Checkpoint{{"charge", "100"}}));
}

// ---- Whole runs ---------------------------------------------------------------------------

struct SessionRun {
  // Set by Record alone; `parted` and `finished` are set by Replay alone.
  std::string recording;
  std::string state;
  std::vector<std::uint8_t> picture;
  std::vector<std::pair<int, double>> tones;  // Hz, seconds
  std::string parted;
  bool finished = false;
  std::uint64_t keys = 0;
};

// Silent events are left out, so two runs count as equal here when they sound the same tones for
// the same lengths in the same order.
std::vector<std::pair<int, double>> Tones(const ToneQueue& queue) {
  std::vector<std::pair<int, double>> tones;
  for (const ToneEvent& e : queue.Events()) {
    if (!e.silent) tones.emplace_back(e.frequency, e.length);
  }
  return tones;
}

HeadlessConfig Config(double until) {
  HeadlessConfig config;
  config.dataDir = BOTLAB_BUILD_DIR;
  config.untilSeconds = until;
  return config;
}

// Plays the program once on a headless host with a recorder in between. The seed goes into the
// host's configuration and into the header, so the recording names the seed the run was played
// with.
SessionRun Record(std::int64_t seed, const std::string& script, double until, int rounds) {
  HeadlessConfig config = Config(until);
  config.seed = seed;
  HeadlessHost host(config);
  autopilot::Options options;
  options.rounds = rounds;
  autopilot::Autopilot pilot(options);
  host.SetKeyScript(script);
  // The pilot is held by reference and asked for keys while the program runs, so it must live
  // until Run returns. With no rounds the script is the only source of keys.
  if (rounds > 0) host.SetKeySource([&pilot] { return pilot.Next(); });
  RecordingHeader header = Header();
  header.seed = seed;
  RecordingHost recorder(host, host.Keys(), header, [] { return CheckpointOf(G); });
  SessionRun run;
  {
    // The machine uses the recorder and owns the picture and the tones, so these are copied out
    // before the block ends.
    Machine machine(recorder);
    machine.Run(RunProgram);
    run.state = GameStateJson(G);
    run.picture = machine.ega().RenderRgb();
    run.tones = Tones(machine.tones());
    run.keys = host.Keys().Arrived();
  }
  run.recording = recorder.Text();
  return run;
}

// Replays `text`; `meddle` is called at every poll with the polls so far (a rule changed).
SessionRun Replay(const std::string& text,
                  const std::function<void(std::uint64_t)>& meddle = nullptr) {
  Recording recording;
  std::string error;
  EXPECT_TRUE(ReadRecording(text, recording, error)) << error;
  // A whole day as the limit, so that the recording ends the replay and not the host's own time
  // limit.
  HeadlessConfig config = Config(86400);
  config.startSeconds = recording.header.clockStart;
  HeadlessHost host(config);
  // Takes its checkpoints with the same function as Record; otherwise the values could differ
  // without the game having done so.
  ReplayHost replay(host, host.Keys(), recording, [] { return CheckpointOf(G); });
  class Meddling : public HostBetween {
   public:
    // Both arguments are kept as references. `meddle` belongs to the caller of Replay and outlives
    // `top`; by default it is an empty function, which is why BeforePoll tests it before the call.
    Meddling(ReplayHost& inner, const std::function<void(std::uint64_t)>& meddle)
        : HostBetween(static_cast<Host&>(inner)), replay_(inner), meddle_(meddle) {}
    std::int64_t ClockTick() override { return inner_.ClockTick(); }
    void WaitUntil(double deadline, bool wake) override { inner_.WaitUntil(deadline, wake); }
    void BeforePoll(bool empty) override {
      // The change is made before the replay sees the poll, so it is already in G if the replay
      // looks at the game there.
      if (meddle_) meddle_(replay_.Polls());
      inner_.BeforePoll(empty);
    }

   private:
    ReplayHost& replay_;
    const std::function<void(std::uint64_t)>& meddle_;
  } top(replay, meddle);
  SessionRun run;
  {
    Machine machine(top);
    machine.Run(RunProgram);
    run.state = GameStateJson(G);
    run.picture = machine.ega().RenderRgb();
    run.tones = Tones(machine.tones());
    run.keys = host.Keys().Arrived();
  }
  run.parted = replay.Parted();
  run.finished = replay.Finished();
  return run;
}

// The first line where two texts differ, for a failure's message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) {
      return "line " + std::to_string(line) + ": " +
             a.substr(start, std::min<std::size_t>(i - start + 40, 200)) + " / " +
             b.substr(start, std::min<std::size_t>(i - start + 40, 200));
    }
    if (a[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  return a.size() == b.size() ? "" : "one is longer";
}

struct RunCase {
  const char* name;
  std::int64_t seed;
  const char* script;
  double until;
  int rounds;  // played by the autopilot after the script, 0 for none
};

class RecordedRunTest : public ::testing::TestWithParam<RunCase> {};

// Records a run, replays its text and compares everything a player could see or hear, then reads
// the recording again to check how its checkpoints are spaced.
TEST_P(RecordedRunTest, ReplaysToTheSameStatePictureAndTones) {
  const RunCase& c = GetParam();
  const SessionRun recorded = Record(c.seed, c.script, c.until, c.rounds);
  const SessionRun replayed = Replay(recorded.recording);
  EXPECT_EQ(replayed.parted, "");
  EXPECT_TRUE(replayed.finished) << recorded.recording.substr(0, 600);
  EXPECT_EQ(replayed.keys, recorded.keys);
  // Whole texts and pictures: compared as one, reported by a line.
  EXPECT_TRUE(replayed.state == recorded.state) << FirstDifference(replayed.state, recorded.state);
  EXPECT_TRUE(replayed.picture == recorded.picture);
  EXPECT_TRUE(replayed.tones == recorded.tones);
  // Checkpoints every few seconds of play, never closer than the interval.
  Recording r;
  std::string error;
  ASSERT_TRUE(ReadRecording(recorded.recording, r, error)) << error;
  // Must stop the test when it fails, since back() below needs at least one checkpoint and the
  // loop needs two to compare anything.
  ASSERT_GE(r.checkpoints.size(), 3u);
  for (std::size_t i = 1; i < r.checkpoints.size(); ++i) {
    // A gap may fall 0.1 seconds short of the interval; the 1e-9 only absorbs rounding in the
    // subtraction.
    EXPECT_GE(r.checkpoints[i].seconds - r.checkpoints[i - 1].seconds,
              kCheckpointSeconds - 0.1 - 1e-9);
  }
  // The other side of the spacing: on average no more than two intervals may pass per checkpoint.
  // If the interval were 5 seconds, a last checkpoint at 100 would call for at least 10 of them.
  EXPECT_GE(static_cast<double>(r.checkpoints.size()),
            r.checkpoints.back().seconds / (2 * kCheckpointSeconds));
}

INSTANTIATE_TEST_SUITE_P(
    Recording, RecordedRunTest,
    ::testing::Values(
        // Keys with waits, the sound question, steps, lifts, Esc and " Build another".
        RunCase{"KeyScript", 29, "+4 Enter +3 y +8 Right Right Right +1 A +0.5 Left 3 +20 Esc n",
                120, 0},
        // A whole round played fast, keys at almost every poll, then " Build another" no.
        RunCase{"Autoplayed", 5, "", 600, 1},
        // Cut off by the time limit in the middle of a round.
        RunCase{"CutOff", 12, "", 90, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordedRun, AChangedRuleStopsTheReplayAtTheNextCheckpointAndNamesWhatDiffered) {
  const SessionRun recorded = Record(5, "", 600, 1);
  // A build whose step costs more charge: from the 400th poll on, every 50th poll takes 5.
  const SessionRun parted = Replay(recorded.recording, [](std::uint64_t polls) {
    // The charge is lowered only while it is above 5, so this change by itself never brings it to
    // zero. What the replay should notice is a different charge at a checkpoint.
    if (polls >= 400 && polls % 50 == 0 && G.BatteryCharge > 5) G.BatteryCharge -= 5;
  });
  EXPECT_FALSE(parted.finished);
  const std::string prefix = "the run and the recording part at ";
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // message begins with the prefix. The time and the values after it are not fixed by the test.
  ASSERT_EQ(parted.parted.rfind(prefix, 0), 0u) << parted.parted;
  EXPECT_NE(parted.parted.find(" s: the charge is "), std::string::npos) << parted.parted;
  EXPECT_NE(parted.parted.find(", the recording says "), std::string::npos) << parted.parted;
  // It stops there, not at the end.
  EXPECT_FALSE(parted.state == recorded.state);
}

// The version line is information and no condition: with only that line changed, and the sum made
// to fit again, the replay must still run to its end with the same state.
TEST(RecordedRun, ARecordingOfAnotherVersionWithTheSameRulesPlays) {
  const SessionRun recorded = Record(29, "+4 Enter +3 y +8 Right Right +20 Esc n", 90, 0);
  const SessionRun replayed =
      Replay(Edited(recorded.recording, "version test", "version 0.1-older"));
  EXPECT_EQ(replayed.parted, "");
  EXPECT_TRUE(replayed.finished);
  EXPECT_TRUE(replayed.state == recorded.state) << FirstDifference(replayed.state, recorded.state);
}

}  // namespace
