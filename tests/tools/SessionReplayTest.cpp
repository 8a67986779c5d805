// botlab-sim --record and --replay as a program: a recorded run replays to the same files,
// the screenshots a recording names are written under their names, a run that parts from its
// recording ends with 3 and the line that says where, and a recording that cannot be played
// is refused in one quoted line with 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/Recording.h"
#include "support/Files.h"
#include "support/Headless.h"
#include "support/Sim.h"

namespace {

const char* kScript = "+4 Enter +3 y +8 Right Right Right +1 A +0.5 Left 3 +12 Esc n";

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// `text` with its sum line dropped, `from` replaced by `to` once, then sealed again.
std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
  std::string body = text.substr(0, text.rfind("sum "));
  const std::size_t at = body.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) body.replace(at, from.size(), to);
  return body + RecordingSumLine(body);
}

// The state file without the host's own count of seconds (the replay's clock only waits up to
// each tick, so its count may run a little ahead).
std::string WithoutSeconds(const std::string& json) {
  const std::size_t at = json.find("\"VirtualSeconds\"");
  return at == std::string::npos ? json : json.substr(0, at);
}

class SessionReplayTest : public HeadlessTest {
 protected:
  std::string Path(const std::string& name) { return ScratchDir() + "/" + name; }
  std::string data() { return BuiltDataDir(); }

  // Records the scripted run; its files beside it with the suffix 1.
  std::string Recorded() {
    Write(Path("keys.txt"), kScript);
    EXPECT_EQ(RunSim({"--data", data(), "--seed", "29", "--until", "120", "--keys",
                      Path("keys.txt"), "--record", Path("run.rec"), "--state", Path("s1.json"),
                      "--final-shot", Path("f1.png"), "--tones", Path("t1.txt")}),
              0);
    return ReadFile(Path("run.rec"));
  }
};

TEST_F(SessionReplayTest, ARecordedRunReplaysToTheSameFiles) {
  const std::string recording = Recorded();
  ASSERT_EQ(recording.rfind("BotLab recording 1\n", 0), 0u) << recording;
  ASSERT_EQ(RunSim({"--data", data(), "--replay", Path("run.rec"), "--state", Path("s2.json"),
                    "--final-shot", Path("f2.png"), "--tones", Path("t2.txt"), "--record",
                    Path("again.rec")},
                   Path("err.txt")),
            0)
      << ReadFile(Path("err.txt"));
  EXPECT_EQ(ReadFile(Path("err.txt")), "");
  EXPECT_TRUE(ReadFile(Path("f1.png")) == ReadFile(Path("f2.png")));
  const std::string s1 = ReadFile(Path("s1.json")), s2 = ReadFile(Path("s2.json"));
  EXPECT_TRUE(WithoutSeconds(s1) == WithoutSeconds(s2));
  // The same tones: as many, each of the same pitch and length.
  auto pitches = [](const std::string& log) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos;
         start = end + 1, end = log.find('\n', start)) {
      const std::string line = log.substr(start, end - start);
      out.push_back(line.substr(line.find(' ') + 1));
    }
    return out;
  };
  EXPECT_EQ(pitches(ReadFile(Path("t1.txt"))), pitches(ReadFile(Path("t2.txt"))));
  // Recording the replay records the same run: the same body, line for line.
  const std::string again = ReadFile(Path("again.rec"));
  EXPECT_EQ(again.substr(again.find("\nt ")), recording.substr(recording.find("\nt ")));
}

TEST_F(SessionReplayTest, TheScreenshotsARecordingNamesAreWrittenUnderTheirNames) {
  const std::string recording = Recorded();
  Recording r;
  std::string error;
  ASSERT_TRUE(ReadRecording(recording, r, error)) << error;
  // A screenshot at the very end shows the last screen.
  const std::string end = "end " + std::to_string(r.reads) + " " + std::to_string(r.polls);
  Write(Path("shot.rec"), Edited(recording, end,
                                 "s " + std::to_string(r.reads) + " " + std::to_string(r.polls) +
                                     " botlab-20270104-101503.png\n" + end));
  std::filesystem::create_directory(Path("shots"));
  ASSERT_EQ(RunSim({"--data", data(), "--replay", Path("shot.rec"), "--shot-dir", Path("shots")}),
            0);
  const std::string shot = ReadFile(Path("shots/botlab-20270104-101503.png"));
  EXPECT_FALSE(shot.empty());
  EXPECT_TRUE(shot == ReadFile(Path("f1.png")));
}

TEST_F(SessionReplayTest, ARunThatPartsFromItsRecordingEndsWith3AndSaysWhere) {
  const std::string recording = Recorded();
  const std::size_t at = recording.find("\nc ");
  ASSERT_NE(at, std::string::npos);
  const std::size_t charge = recording.find("charge=", at);
  const std::string value = recording.substr(charge + 7, recording.find(' ', charge) - charge - 7);
  Write(Path("parted.rec"), Edited(recording, "charge=" + value, "charge=90"));
  const std::string seconds = recording.substr(
      recording.find(' ', at + 3) + 1,
      recording.find(' ', recording.find(' ', at + 3) + 1) - recording.find(' ', at + 3) - 1);
  EXPECT_EQ(
      RunSim({"--data", data(), "--replay", Path("parted.rec"), "--final-shot", Path("f.png")},
             Path("err.txt")),
      3);
  EXPECT_EQ(ReadFile(Path("err.txt")), "botlab-sim: the run and the recording part at " + seconds +
                                           " s: the charge is " + value +
                                           ", the recording says 90\n");
  // What was asked for is still written, for a look at where it parted.
  EXPECT_FALSE(ReadFile(Path("f.png")).empty());
}

struct Unplayable {
  const char* name;
  std::string (*make)(const std::string& good);  // the file's bytes
  const char* reason;
};

TEST_F(SessionReplayTest, ARecordingThatCannotBePlayedIsRefusedInOneQuotedLine) {
  const std::string good = Recorded();
  const Unplayable cases[] = {
      {"damaged", [](const std::string& g) { return Edited(g, "seed 29", "seed 30").substr(1); },
       "not a BotLab recording"},
      {"flipped",
       [](const std::string& g) {
         std::string bad = g;
         bad[bad.find("\nk ") + 3] ^= 1;
         return bad;
       },
       "sum does not match"},
      {"truncated", [](const std::string& g) { return g.substr(0, g.size() - 40); }, "cut short"},
      {"hostile", [](const std::string& g) { return Edited(g, "\nt ", "\nt [100000.0]9999\nt "); },
       "clock readings"},
  };
  for (const Unplayable& c : cases) {
    const std::string path = Path(std::string(c.name) + "\x1b.rec");
    Write(path, c.make(good));
    EXPECT_EQ(RunSim({"--data", data(), "--replay", path}, Path("err.txt")), 2) << c.name;
    const std::string err = ReadFile(Path("err.txt"));
    EXPECT_EQ(err.rfind("botlab-sim: cannot replay \"", 0), 0u) << err;
    EXPECT_NE(err.find("\\x1B.rec\": "), std::string::npos) << err;  // quoted, escaped
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
  // Nothing to read, a folder, a file past the bound.
  EXPECT_EQ(RunSim({"--replay", Path("none.rec")}, Path("err.txt")), 2);
  EXPECT_EQ(ReadFile(Path("err.txt")),
            "botlab-sim: cannot read the recording \"" + Path("none.rec") + "\"\n");
  EXPECT_EQ(RunSim({"--replay", ScratchDir()}, Path("err.txt")), 2);
  EXPECT_NE(ReadFile(Path("err.txt")).find("cannot read the recording"), std::string::npos);
  Write(Path("huge.rec"), good + std::string(kMaxRecordingBytes, '#'));
  EXPECT_EQ(RunSim({"--replay", Path("huge.rec")}, Path("err.txt")), 2);
  EXPECT_NE(ReadFile(Path("err.txt")).find("larger than 4 MB"), std::string::npos);
  // A recording holds its own keys and seed.
  EXPECT_EQ(RunSim({"--replay", Path("run.rec"), "--seed", "3"}, Path("err.txt")), 2);
  EXPECT_NE(ReadFile(Path("err.txt")).find("--replay plays what its recording holds"),
            std::string::npos);
}

}  // namespace
