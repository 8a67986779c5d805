// Stored replays: each run below is a seed and a committed key script (tests/replays/NAME/
// keys), replayed on the headless host, and everything it produces is compared with what is
// stored beside the script: the game state at the end (state.json, one field and one table
// element per line), the state at chosen virtual seconds without the pictures
// (state-at-SECONDS.json), the tone log (tones.txt), what the message line shows, read off
// the screen every tenth of a virtual second and written down whenever it changes
// (messages.txt), and the screen at chosen virtual seconds (at-SECONDS.png). A mismatch names the
// output and the first line or pixel that differs. botlab-sim with the same seed and keys gives the
// same state, tones and shots.
//
// BOTLAB_RERECORD=1 writes the replayed outputs over the stored ones instead, for a change of
// behaviour that is meant; the diff of tests/replays/ is then the change to review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/Machine.h"
#include "hosts/Png.h"
#include "hosts/ToneLog.h"
#include "platform/Cp437.h"
#include "platform/Ega.h"
#include "shell/GameState.h"
#include "shell/ScreenText.h"
#include "support/Files.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* name;     // the folder under tests/replays/
  int seed;             // the random seed, 0-99
  double untilSeconds;  // virtual seconds the run may last
  // The virtual seconds of the stored frames and states, written as in their file names.
  std::vector<std::string> frames;
  std::vector<std::string> states;
  bool playDisplay = true;  // false: the 640 x 350 display cannot be set
};

std::ostream& operator<<(std::ostream& out, const Replay& r) { return out << r.name; }

const std::vector<Replay>& Replays() {
  static const std::vector<Replay> replays = {
      // No play display: the flashed message of the end path, shown and blanked four times.
      {"no_display", 0, 10, {"0.3", "0.8", "1.2", "2", "3.5"}, {}, false},
      // Start-up: the robot show (three robots, then the assembled one), the title at
      // mid-walk and at the sound question, the play-field right after the round set-up,
      // the opening, a few steps, Esc in play and " Build another".
      {"startup",
       5,
       100,
       {"1.3", "2.8", "11", "13.5", "15", "15.32", "25", "33", "40", "48", "54"},
       {}},
      // Esc at the title: " Build another" on a cleared screen, then a round in the
      // default palette, Esc again.
      {"title_esc", 12, 100, {"15", "17.5", "30", "50", "65", "74"}, {}},
      // Stranded: the charge runs out above the ground floor.
      {"stranded", 21, 200, {"30", "40", "123"}, {}},
      // A fall down the empty shaft to its bottom, then carried up by the car's next move.
      {"fall", 53, 100, {"40", "42", "44", "46", "48", "54"}, {}},
      // Refusals and their messages: at the workbench, beside the shaft, at the switch, at
      // the top-floor door; the charge runs out on the top floor.
      {"refusals_bench", 94, 200, {"42.3", "46.6", "53.8", "62.5", "69.9"}, {}},
      // Refusals: the carry limit at the stock, the workbench without a box, the switch, the
      // repair station and the door with exactly one battery of charge.
      {"refusals_top", 94, 200, {"50.6", "86.5", "93.1", "109.2", "109.6", "112.2"}, {}},
      // A broken part tried at the workbench.
      {"broken_part", 94, 100, {"70.6", "75.8", "79.5"}, {}},
      // A part fitted right after Tab: the flash's half-second pause counts from the Tab, so
      // the clang back into the play palette comes late, and the frame is still flashed.
      {"fit_after_tab", 29, 60, {"44.55"}, {}},
      // Tab and Shift+Tab: the Rover at full speed roams, rides, files every box it finds
      // and wastes batteries at the stock, then slows down.
      {"fast_rover", 5, 700, {"60", "200", "330", "440", "500.5"}, {"200", "420"}},
      // Two boxes carried: the carry limit at a third box, and the Rover at full speed
      // riding the car to the player's floor.
      {"two_boxes", 35, 200, {"40.2", "60", "90", "120"}, {"40", "80"}},
      // In the car's way: the player stands in the shaft on the ground floor carrying two
      // boxes; the Rover's ride, meant for the player's floor, goes to floor 1 instead, and
      // the blocked broken car complains while its target drifts.
      {"in_the_way", 35, 100, {"62", "65", "70"}, {"62", "65", "68", "71"}},
      // The shelf: the player takes the Rover's filed box from its shelf with Up, then
      // finds the shelf empty.
      {"shelf", 43, 100, {"61.5", "63", "69.5"}, {"61.5", "63", "66", "69.5"}},
      // Part 8, the last of the parts, broken and tried at the workbench.
      {"broken_eight", 58, 100, {"58.5"}, {}},
      // Locked in the stock room: the player follows the Rover in, the Rover closes the
      // door at its shelf, the player walks into it.
      {"locked", 43, 100, {"40", "48", "52", "53", "54", "55.5"}, {}},
      // Seed 78: the Rover takes the player's box while riding a lift; every box stays in
      // one place.
      {"seed78", 78, 60, {"20", "30", "40", "50", "60"}, {"30", "45"}},
      // A long lost round, sound on, the Rover at its own pace: the Rover rides the lifts
      // and the car, files boxes, takes two from the player, works the stock-room door; the
      // player has the car, a lift and parts repaired, empties the battery stock and runs out
      // of charge on the ground floor.
      {"lost_long",
       9,
       600,
       {"60", "120", "180", "219.8", "247.5", "300", "340", "400", "420", "426.5"},
       {"161", "182.5", "211.5", "220", "308"}},
      // A won round with the sound off, into round 2.
      {"won_quiet", 35, 500, {"208.5", "220", "229.5", "233", "245", "265", "271"}, {}},
      // Twelve rounds, each with a call of the car and a move of every lift, then Esc and
      // yes: the state at each " Build another" holds what its opening drew.
      {"rounds",
       61,
       500,
       {"47.7", "410.9"},
       {"47.7", "81", "115.2", "152.1", "184.5", "219.5", "247.9", "279.8", "313.1", "345.1",
        "376.3", "410.9"}},
      // Twenty such rounds with the sound off.
      {"rounds_quiet", 17, 800, {"41.4", "670.2"}, {"41.4",  "71.8",  "106.8", "140.7", "177.3",
                                                    "215.3", "246.2", "279.8", "311.9", "345.5",
                                                    "380.1", "414.5", "446.6", "480.8", "507.1",
                                                    "540.2", "572.4", "606.0", "639.3", "670.2"}},
      // A won round with sound on and the Rover at its own pace, " Build another" answered
      // yes, the opening of round 2, then Esc and no.
      {"won", 29, 400, {"30", "150", "250", "290", "293.3", "296", "310", "320"}, {}},
  };
  return replays;
}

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

// The state without the pictures, which start-up captures once and the final state holds.
std::string WithoutPictures(const std::string& state) {
  std::string out;
  std::istringstream in(state);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\": {\"Width\": ") == std::string::npos) out += line + "\n";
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

struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// "" when the stored picture has the frame's size and pixels, else the first difference.
std::string FirstDifferentPixel(const std::string& storedPath, const Frame& replayed) {
  Frame s;
  if (!ReadPng(storedPath, s.width, s.height, s.rgb)) {
    return "not stored (record with BOTLAB_RERECORD=1)";
  }
  if (s.width != replayed.width || s.height != replayed.height) {
    return "stored " + std::to_string(s.width) + " x " + std::to_string(s.height) + ", replayed " +
           std::to_string(replayed.width) + " x " + std::to_string(replayed.height);
  }
  const std::vector<std::uint8_t>& r = replayed.rgb;
  std::size_t first = 0, count = 0;
  for (std::size_t p = 0; p + 2 < s.rgb.size(); p += 3) {
    if (s.rgb[p] == r[p] && s.rgb[p + 1] == r[p + 1] && s.rgb[p + 2] == r[p + 2]) continue;
    if (count++ == 0) first = p;
  }
  if (count == 0) return "";
  auto rgb = [](const std::vector<std::uint8_t>& v, std::size_t p) {
    return std::to_string(v[p]) + "," + std::to_string(v[p + 1]) + "," + std::to_string(v[p + 2]);
  };
  const std::size_t width = static_cast<std::size_t>(s.width);
  const std::size_t x = first / 3 % width, y = first / 3 / width;
  const std::size_t cellHeight = s.height == 350 ? 14 : 8;
  std::ostringstream out;
  out << count << " pixels differ, the first at x " << x << ", y " << y << " (text row "
      << y / cellHeight + 1 << ", column " << x / 8 + 1 << "): stored " << rgb(s.rgb, first)
      << ", replayed " << rgb(r, first);
  return out.str();
}

// The bottom text row as the player reads it (UTF-8, "?" where no single glyph stands) and
// the colours of its glyphs in the order they first appear.
std::string MessageLine(const Ega& ega) {
  const int columns = ega.CurrentDisplay() == Display::Title ? 40 : 80;
  std::string text, colours;
  std::vector<int> seen;
  for (int col = 1; col <= columns; ++col) {
    const screen::Cell cell = screen::ReadCell(ega, ega.ShownPage(), 25, col);
    AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(cell.ch)));
    if (cell.colour < 0 || std::find(seen.begin(), seen.end(), cell.colour) != seen.end()) {
      continue;
    }
    seen.push_back(cell.colour);
    colours += (colours.empty() ? "" : ",") + std::to_string(cell.colour);
  }
  return "|" + text + "| " + colours;
}

bool Rerecording() {
  const char* rerecord = std::getenv("BOTLAB_RERECORD");
  return rerecord != nullptr && std::string(rerecord) == "1";
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  EXPECT_TRUE(static_cast<bool>(out)) << "cannot write " << path;
}

class ReplayTest : public HeadlessTest, public ::testing::WithParamInterface<Replay> {
 protected:
  HeadlessConfig config() const override {
    HeadlessConfig c;
    c.seed = GetParam().seed;
    c.dataDir = BuiltDataDir();
    c.untilSeconds = GetParam().untilSeconds;
    c.playDisplay = GetParam().playDisplay;
    return c;
  }
};

TEST_P(ReplayTest, ReplaysAsStored) {
  const Replay& replay = GetParam();
  const fs::path stored = fs::path(BOTLAB_SOURCE_DIR) / "tests" / "replays" / replay.name;
  const std::string keys = ReadFile((stored / "keys").string());
  ASSERT_FALSE(keys.empty()) << "no key script " << (stored / "keys");
  host().SetKeyScript(keys);

  // Frames and states are taken when the clock passes their second, as botlab-sim's shots.
  std::map<std::string, Frame> frames;
  std::map<std::string, std::string> texts;  // file name -> content
  auto take = [&](double upTo) {
    for (const std::string& at : replay.frames) {
      const std::string name = "at-" + at + ".png";
      if (frames.count(name) == 0 && std::stod(at) <= upTo) {
        frames[name] = {ega().Width(), ega().Height(), ega().RenderRgb()};
      }
    }
    for (const std::string& at : replay.states) {
      const std::string name = "state-at-" + at + ".json";
      if (texts.count(name) == 0 && std::stod(at) <= upTo) {
        texts[name] = WithoutPictures(OneElementPerLine(GameStateJson(G)));
      }
    }
  };
  std::string messages, lastMessage;
  auto readMessages = [&](double before, double after) {
    // Once for every tenth of a second the clock has passed, on the screen as it stands.
    if (std::floor(after * 10) == std::floor(before * 10) && before > 0) return;
    if (ega().CurrentDisplay() == Display::Text) return;
    const std::string line = MessageLine(ega());
    if (line == lastMessage) return;
    lastMessage = line;
    char at[32];
    std::snprintf(at, sizeof at, "%.1f ", std::floor(after * 10) / 10);
    messages += at + line + "\n";
  };
  host().SetTimeHook([&](double before, double after) {
    take(after);
    readMessages(before, after);
  });
  take(0);
  const EndedBy ended = RunWholeProgram().by;
  host().SetTimeHook(nullptr);
  take(INFINITY);

  // The final state with the run's own two members, as botlab-sim writes it.
  std::string state = GameStateJson(G);
  state.erase(state.find_last_not_of("\n}") + 1);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.6f", host().Elapsed());
  state += ",\n  \"EndedBy\": \"" + std::string(EndedByName(ended)) +
           "\",\n  \"VirtualSeconds\": " + seconds + "\n}\n";
  texts["state.json"] = OneElementPerLine(state);
  std::vector<ToneEvent> sounded;
  for (const ToneEvent& e : tones().Events()) {
    if (e.start < host().Now()) sounded.push_back(e);
  }
  std::ostringstream toneLog;
  WriteToneLog(sounded, config().startSeconds, toneLog);
  texts["tones.txt"] = toneLog.str();
  texts["messages.txt"] = messages;

  if (Rerecording()) {
    for (const fs::directory_entry& e : fs::directory_iterator(stored)) {
      if (e.path().filename() != "keys") fs::remove(e.path());
    }
    for (const auto& [name, text] : texts) WriteText(stored / name, text);
    for (const auto& [name, f] : frames) {
      EXPECT_TRUE(WritePng((stored / name).string(), f.width, f.height, f.rgb)) << name;
    }
    std::cout << "re-recorded " << stored.string() << "\n";
    return;
  }
  for (const auto& [name, text] : texts) {
    if (!fs::exists(stored / name)) {
      ADD_FAILURE() << replay.name << "/" << name << ": not stored (record with BOTLAB_RERECORD=1)";
      continue;
    }
    const std::string diff = FirstDifferentLine(ReadFile((stored / name).string()), text);
    if (!diff.empty()) ADD_FAILURE() << replay.name << "/" << name << ": " << diff;
  }
  for (const auto& [name, f] : frames) {
    const std::string diff = FirstDifferentPixel((stored / name).string(), f);
    if (!diff.empty()) ADD_FAILURE() << replay.name << "/" << name << ": " << diff;
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, ReplayTest, ::testing::ValuesIn(Replays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
