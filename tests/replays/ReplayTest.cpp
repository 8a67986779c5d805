// Stored replays: each run below is a seed and a committed key script (tests/replays/NAME/
// keys), replayed through botlab-sim, and everything it produces is compared with what is
// stored beside the script: the game state at the end (state.json, one field and one table
// element per line), the tone log (tones.txt) and the screen at chosen virtual seconds
// (at-SECONDS.png). A mismatch names the output and the first line or pixel that differs.
//
// BOTLAB_RERECORD=1 writes the replayed outputs over the stored ones instead, for a change of
// behaviour that is meant; the diff of tests/replays/ is then the change to review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Png.h"
#include "support/Files.h"
#include "support/Sim.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* name;     // the folder under tests/replays/
  int seed;             // the random seed, 0-99
  double untilSeconds;  // virtual seconds the run may last
  // The seconds of the stored frames, written as they are in the frame's file name.
  std::vector<std::string> frames;
};

std::ostream& operator<<(std::ostream& out, const Replay& r) { return out << r.name; }

const std::vector<Replay>& Replays() {
  static const std::vector<Replay> replays = {
      // A won round with sound on and the Rover at its own pace, " Build another" answered
      // yes, the opening of round 2, then Esc and no.
      {"won", 29, 400, {"30", "150", "250", "290", "293.3", "296", "310", "320"}},
  };
  return replays;
}

// The state dump with every table element on a line of its own, so that a changed field
// shows as a changed line.
std::string OneElementPerLine(const std::string& json) {
  std::string out;
  bool inString = false, escaped = false;
  int objects = 0, arrays = 0;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      out += c;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    const bool inTable = arrays == 1 && objects == 1;
    if (c == '"') {
      inString = true;
      out += c;
    } else if (c == '{') {
      ++objects;
      out += c;
    } else if (c == '}') {
      --objects;
      out += c;
    } else if (c == '[' && arrays == 0 && objects == 1) {
      ++arrays;
      out += i + 1 < json.size() && json[i + 1] == ']' ? "[" : "[\n    ";
    } else if (c == ']' && inTable) {
      --arrays;
      out += json[i - 1] == '[' ? "]" : "\n  ]";
    } else if (c == ',' && inTable) {
      out += ",\n    ";
      if (i + 1 < json.size() && json[i + 1] == ' ') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "" when the texts are the same, else where they first differ.
std::string FirstDifferentLine(const std::string& stored, const std::string& replayed) {
  if (stored == replayed) return "";
  const std::vector<std::string> a = Lines(stored), b = Lines(replayed);
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  auto show = [](const std::vector<std::string>& lines, std::size_t i) {
    return i < lines.size() ? "\"" + lines[i].substr(0, 200) + "\"" : std::string("(no line)");
  };
  std::ostringstream out;
  out << "line " << n + 1 << " first differs (stored " << a.size() << " lines, replayed "
      << b.size() << ")\n    stored:   " << show(a, n) << "\n    replayed: " << show(b, n);
  return out.str();
}

// "" when the two pictures have the same size and pixels, else the first difference.
std::string FirstDifferentPixel(const std::string& storedPath, const std::string& replayedPath) {
  int sw = 0, sh = 0, rw = 0, rh = 0;
  std::vector<std::uint8_t> s, r;
  if (!ReadPng(storedPath, sw, sh, s)) return "no stored frame (record with BOTLAB_RERECORD=1)";
  if (!ReadPng(replayedPath, rw, rh, r)) return "the replay wrote no frame";
  if (sw != rw || sh != rh) {
    return "stored " + std::to_string(sw) + " x " + std::to_string(sh) + ", replayed " +
           std::to_string(rw) + " x " + std::to_string(rh);
  }
  std::size_t first = s.size(), count = 0;
  for (std::size_t p = 0; p + 2 < s.size(); p += 3) {
    if (s[p] == r[p] && s[p + 1] == r[p + 1] && s[p + 2] == r[p + 2]) continue;
    if (first == s.size()) first = p;
    ++count;
  }
  if (count == 0) return "";
  auto rgb = [](const std::vector<std::uint8_t>& v, std::size_t p) {
    return std::to_string(v[p]) + "," + std::to_string(v[p + 1]) + "," + std::to_string(v[p + 2]);
  };
  const std::size_t pixel = first / 3;
  std::ostringstream out;
  out << count << " pixels differ, the first at x " << pixel % static_cast<std::size_t>(sw)
      << ", y " << pixel / static_cast<std::size_t>(sw) << " (text row "
      << pixel / static_cast<std::size_t>(sw) / static_cast<std::size_t>(sh == 200 ? 8 : 14) + 1
      << "): stored " << rgb(s, first) << ", replayed " << rgb(r, first);
  return out.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  EXPECT_TRUE(static_cast<bool>(out)) << "cannot write " << path;
}

class ReplayTest : public ::testing::TestWithParam<Replay> {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() /
               ("botlab-replay-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }
  fs::path scratch_;
};

TEST_P(ReplayTest, ReplaysAsStored) {
  const Replay& replay = GetParam();
  const fs::path stored = fs::path(BOTLAB_SOURCE_DIR) / "tests" / "replays" / replay.name;
  ASSERT_TRUE(fs::exists(stored / "keys")) << "no key script " << (stored / "keys");

  std::vector<std::string> args = {
      "--seed",  std::to_string(replay.seed),        "--data",  BOTLAB_BUILD_DIR,
      "--keys",  (stored / "keys").string(),         "--until", std::to_string(replay.untilSeconds),
      "--state", (scratch_ / "state.json").string(), "--tones", (scratch_ / "tones.txt").string()};
  for (const std::string& at : replay.frames) {
    args.push_back("--shot");
    args.push_back(at + ":" + (scratch_ / ("at-" + at + ".png")).string());
  }
  const std::string errors = (scratch_ / "errors.txt").string();
  ASSERT_EQ(RunSim(args, errors), 0) << ReadFile(errors);
  const std::string state = OneElementPerLine(ReadFile((scratch_ / "state.json").string()));
  const std::string tones = ReadFile((scratch_ / "tones.txt").string());

  const char* rerecord = std::getenv("BOTLAB_RERECORD");
  if (rerecord != nullptr && std::string(rerecord) == "1") {
    for (const fs::directory_entry& e : fs::directory_iterator(stored)) {
      if (e.path().extension() == ".png") fs::remove(e.path());
    }
    WriteText(stored / "state.json", state);
    WriteText(stored / "tones.txt", tones);
    for (const std::string& at : replay.frames) {
      const std::string frame = "at-" + at + ".png";
      fs::copy_file(scratch_ / frame, stored / frame, fs::copy_options::overwrite_existing);
    }
    std::cout << "re-recorded " << stored.string() << "\n";
    return;
  }

  for (const auto& [file, replayed] : {std::pair{"state.json", state}, {"tones.txt", tones}}) {
    if (!fs::exists(stored / file)) {
      ADD_FAILURE() << replay.name << "/" << file << ": not stored (record with BOTLAB_RERECORD=1)";
      continue;
    }
    const std::string diff = FirstDifferentLine(ReadFile((stored / file).string()), replayed);
    if (!diff.empty()) ADD_FAILURE() << replay.name << "/" << file << ": " << diff;
  }
  for (const std::string& at : replay.frames) {
    const std::string frame = "at-" + at + ".png";
    const std::string pixelDiff =
        FirstDifferentPixel((stored / frame).string(), (scratch_ / frame).string());
    if (!pixelDiff.empty()) ADD_FAILURE() << replay.name << "/" << frame << ": " << pixelDiff;
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, ReplayTest, ::testing::ValuesIn(Replays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
