// Stored replays: each run below is a seed and a committed key script (tests/replays/NAME/
// keys), replayed on the headless host. Two things are checked:
// - what the replay is for, in its hand-written `expect` file (how each round ends and
//   when, the messages that must and must not show, fields of the state, the errors the run
//   may record; the format is described at ReadExpectations below);
// - everything the run produces, against what is stored beside the script: the game state
//   at the end (state.json, one field and one table element per line), the state at chosen
//   moments without the pictures (state-roundR-at-SECONDS.json), the tone log (tones.txt),
//   what the message line shows, read off the screen every tenth of a second and written
//   down whenever it changes (messages.txt), and the screen at chosen moments
//   (roundR-at-SECONDS.png).
// Everything is stamped from the start of its round, so that the title's length is no part
// of a replay; only the replays that show the title store the lead-in as well. A mismatch
// names the output and the first line or pixel that differs. botlab-sim with the same seed
// and keys plays the same run.
//
// BOTLAB_RERECORD=1 writes the replayed outputs over the stored ones instead, for a change of
// behaviour that is meant, unless the expectation fails; it prints one line per replay (each
// round's outcome, second, score and parts fitted) to start the review from, then the diff
// of tests/replays/ is the change to review.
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
#include "play/RoundCheck.h"
#include "shell/RoundOutcome.h"
#include "shell/ScreenText.h"
#include "state/GameState.h"
#include "support/Files.h"
#include "support/Headless.h"
#include "support/PngCompare.h"
#include "support/Referee.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* name = "";    // the folder under tests/replays/
  int seed = 0;             // the random seed, 0-99
  double untilSeconds = 0;  // virtual seconds the run may last (from the round's set-up
                            // in a focused replay, see below)
  // The virtual seconds of the stored frames and states, written as in their file names.
  std::vector<std::string> frames = {};
  std::vector<std::string> states = {};
  // true: the lead-in (start-up, the title, the sound question) is stored too, and the clock
  // runs on from it. false, a focused replay: only the rounds are stored, and the lead-in is
  // made no part of them: the keys wait on the title until its music has played out, the
  // host sets the clock to kRoundClock when the first round's set-up begins and counts the
  // run's limit from there, so that the round plays at the same time of day with nothing of
  // the title still sounding, whatever the title does.
  bool showsTitle = false;
  bool playDisplay = true;  // false: the 640 x 350 display cannot be set
};

// The second after midnight focused replays start their first round at (10:02:00, well past
// any lead-in from the clock's start at 10:00:00). botlab-sim --round-clock 36120 plays the
// same run.
constexpr double kRoundClock = 36120;

std::ostream& operator<<(std::ostream& out, const Replay& r) { return out << r.name; }

const std::vector<Replay>& Replays() {
  static const std::vector<Replay> replays = {
      // No play display: the flashed message of the end path, shown and blanked four times.
      {.name = "no_display",
       .seed = 0,
       .untilSeconds = 10,
       .frames = {"lead-in:0.3", "lead-in:0.8", "lead-in:1.2", "lead-in:2", "lead-in:3.5"},
       .showsTitle = true,
       .playDisplay = false},
      // Start-up: the robot show (three robots, then the assembled one), the title at
      // mid-walk and at the sound question, the play-field right after the round set-up,
      // the opening, a few steps, Esc in play and " Build another".
      {.name = "startup",
       .seed = 5,
       .untilSeconds = 100,
       .frames = {"lead-in:1.3", "lead-in:2.8", "lead-in:11", "lead-in:13.5", "lead-in:15",
                  "1:0.008", "1:9.688", "1:17.688", "1:24.688", "1:32.688", "1:38.688"},
       .showsTitle = true},
      // Esc at the title: " Build another" on a cleared screen, then a round in the
      // default palette, Esc again.
      {.name = "title_esc",
       .seed = 12,
       .untilSeconds = 100,
       .frames = {"lead-in:15", "1:1.858", "2:12.356", "2:32.356", "2:47.356", "2:56.356"},
       .showsTitle = true},
      // Stranded: the charge runs out above the ground floor.
      {.name = "stranded",
       .seed = 21,
       .untilSeconds = 200,
       .frames = {"1:15.689", "1:25.689", "1:108.689"}},
      // A fall down the empty shaft to its bottom, then carried up by the car's next move.
      {.name = "fall",
       .seed = 53,
       .untilSeconds = 100,
       .frames = {"1:25.689", "1:27.689", "1:29.689", "1:31.689", "1:33.689", "1:39.689"}},
      // Refusals and their messages: at the workbench, beside the shaft, at the switch, at
      // the top-floor door; the charge runs out on the top floor.
      {.name = "refusals_bench",
       .seed = 94,
       .untilSeconds = 200,
       .frames = {"1:26.075", "1:30.375", "1:37.575", "1:46.275", "1:53.675"}},
      // Refusals: the carry limit at the stock, the workbench without a box, the switch, the
      // repair station and the door with exactly one battery of charge.
      {.name = "refusals_top",
       .seed = 94,
       .untilSeconds = 200,
       .frames = {"1:34.375", "1:70.275", "1:76.875", "1:92.975", "1:93.375", "1:95.975"}},
      // A broken part tried at the workbench.
      {.name = "broken_part",
       .seed = 94,
       .untilSeconds = 100,
       .frames = {"1:54.375", "1:59.575", "1:63.275"}},
      // A part fitted right after Tab: the flash's half-second pause counts from the Tab, so
      // the clang back into the play palette comes late, and the frame is still flashed.
      {.name = "fit_after_tab", .seed = 29, .untilSeconds = 60, .frames = {"1:30.239"}},
      // Tab and Shift+Tab: the Rover at full speed roams, rides, files every box it finds
      // and wastes batteries at the stock, then slows down.
      {.name = "fast_rover",
       .seed = 5,
       .untilSeconds = 700,
       .frames = {"1:45.689", "1:185.689", "1:315.689", "1:425.689", "1:486.189"},
       .states = {"1:185.689", "1:405.689"}},
      // Two boxes carried: the carry limit at a third box, and the Rover at full speed
      // riding the car to the player's floor.
      {.name = "two_boxes",
       .seed = 35,
       .untilSeconds = 200,
       .frames = {"1:25.889", "1:45.689", "1:75.689", "1:105.689"},
       .states = {"1:25.689", "1:65.689"}},
      // In the car's way: the player stands in the shaft on the ground floor carrying two
      // boxes; the Rover's ride, meant for the player's floor, goes to floor 1 instead, and
      // the blocked broken car complains while its target drifts.
      {.name = "in_the_way",
       .seed = 35,
       .untilSeconds = 100,
       .frames = {"1:47.689", "1:50.689", "1:55.689"},
       .states = {"1:47.689", "1:50.689", "1:53.689", "1:56.689"}},
      // The shelf: the player takes the Rover's filed box from its shelf with Up, then
      // finds the shelf empty.
      {.name = "shelf",
       .seed = 43,
       .untilSeconds = 100,
       .frames = {"1:47.189", "1:48.689", "1:55.189"},
       .states = {"1:47.189", "1:48.689", "1:51.689", "1:55.189"}},
      // The eighth part, the last, broken and tried at the workbench.
      {.name = "broken_eight", .seed = 58, .untilSeconds = 100, .frames = {"1:44.189"}},
      // Locked in the stock room: the player follows the Rover in, the Rover closes the
      // door at its shelf, the player walks into it.
      {.name = "locked",
       .seed = 43,
       .untilSeconds = 100,
       .frames = {"1:25.689", "1:33.689", "1:37.689", "1:38.689", "1:39.689", "1:41.189"}},
      // Seed 78: the Rover takes the player's box while riding a lift; every box stays in
      // one place. The run stops in play, 45.5 s after the round's set-up.
      {.name = "seed78",
       .seed = 78,
       .untilSeconds = 45.5,
       .frames = {"1:5.469", "1:15.469", "1:25.469", "1:35.469", "1:45.469"},
       .states = {"1:15.469", "1:30.469"}},
      // A long lost round, sound on, the Rover at its own pace: the Rover rides the lifts
      // and the car, files boxes, takes two from the player, works the stock-room door; the
      // player has the car, a lift and parts repaired, empties the battery stock and runs out
      // of charge on the ground floor.
      {.name = "lost_long",
       .seed = 9,
       .untilSeconds = 600,
       .frames = {"1:45.689", "1:105.689", "1:165.689", "1:205.489", "1:233.189", "1:285.689",
                  "1:325.689", "1:385.689", "1:405.689", "1:412.189"},
       .states = {"1:146.689", "1:168.189", "1:197.189", "1:205.689", "1:293.689"}},
      // A won round with the sound off, into round 2.
      {.name = "won_quiet",
       .seed = 35,
       .untilSeconds = 500,
       .frames = {"1:194.189", "1:205.689", "1:215.189", "1:218.689", "2:1.114", "2:21.114",
                  "2:27.114"}},
      // Twelve rounds, each with a call of the car and a move of every lift, then Esc and
      // yes: the state at each " Build another" holds what its opening drew.
      {.name = "rounds",
       .seed = 61,
       .untilSeconds = 500,
       .frames = {"1:33.389", "12:34.319"},
       .states = {"1:33.389", "2:33.006", "3:33.903", "4:36.569", "5:32.125", "7:0.247", "7:28.647",
                  "8:31.574", "9:32.977", "10:31.701", "11:30.838", "12:34.319"}},
      // Twenty such rounds with the sound off.
      {.name = "rounds_quiet",
       .seed = 17,
       .untilSeconds = 800,
       .frames = {"1:27.089", "20:30.168"},
       .states = {"1:27.089",  "2:29.691",  "3:34.322",  "4:33.235",  "5:35.949",
                  "6:37.293",  "7:30.153",  "8:32.943",  "9:31.389",  "10:32.881",
                  "11:33.866", "12:33.692", "13:31.359", "14:33.456", "15:25.611",
                  "16:32.365", "17:31.479", "18:32.938", "19:32.608", "20:30.168"}},
      // A won round with sound on and the Rover at its own pace, " Build another" answered
      // yes, the opening of round 2, then Esc and no.
      {.name = "won",
       .seed = 29,
       .untilSeconds = 400,
       .frames = {"1:15.689", "1:135.689", "1:235.689", "1:275.689", "1:278.989", "2:2.666",
                  "2:16.666", "2:26.666"}},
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

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  EXPECT_TRUE(static_cast<bool>(out)) << "cannot write " << path;
}

// Fields that hold nothing from one pass of the play loop to the next: which values they
// are left with is no part of what a run produces, so the stored states leave them out.
bool IsScratchField(const std::string& line) {
  static const char* const kScratch[] = {"LoopIndex",  "CellRow", "CellCol",
                                         "MoveResult", "PartNo",  "BoxPart"};
  for (const char* field : kScratch) {
    if (line.rfind("  \"" + std::string(field) + "\": ", 0) == 0) return true;
  }
  return false;
}

// The state as a replay stores it: one element per line, without the scratch fields, and
// the Rover's last tick (a clock reading) counted from `originClock` to a hundredth of a
// second, so that the lead-in's length does not show in it (the clock's readings fall a
// fraction of a millisecond differently against another start).
std::string StoredState(const std::string& json, double originClock) {
  std::string out;
  std::istringstream in(OneElementPerLine(json));
  for (std::string line; std::getline(in, line);) {
    if (IsScratchField(line)) continue;
    const std::string tick = "  \"RoverLastTick\": ";
    if (line.rfind(tick, 0) == 0) {
      const double clock = std::stod(line.substr(tick.size()));
      char text[64];
      std::snprintf(text, sizeof text, "%.2f,", clock == 0 ? 0.0 : clock - originClock);
      line = tick + text;
    }
    out += line + "\n";
  }
  return out;
}

// A stretch of the run: the lead-in (start-up, the title and the sound question, counted
// from the start of the run) or a round, counted from its start: the answer to the sound
// question or to " Build another".
struct Section {
  int round = 0;        // 0 the lead-in, else the round, counted from 1
  double start = 0;     // elapsed seconds of the run where it starts
  double endedAt = -1;  // seconds into the round where play ended (-1: not yet)
  std::string outcome;  // how the round ended, "" while it is played
  long score = 0;
  int parts = 0;
  std::string Label() const { return round == 0 ? "lead-in" : std::to_string(round); }
};

// The name of a stamp in a table of frames or states: "lead-in:S" or "R:S" (round R, S
// seconds into it).
bool ParseStamp(const std::string& stamp, int& round, double& seconds) {
  const std::size_t colon = stamp.find(':');
  if (colon == std::string::npos) return false;
  const std::string which = stamp.substr(0, colon);
  round = which == "lead-in" ? 0 : std::atoi(which.c_str());
  seconds = std::stod(stamp.substr(colon + 1));
  return true;
}

std::string StampFileName(const std::string& stamp, const std::string& prefix,
                          const std::string& suffix) {
  int round = 0;
  double seconds = 0;
  if (!ParseStamp(stamp, round, seconds)) return prefix + "at-" + stamp + suffix;
  const std::string which = round == 0 ? "lead-in" : "round" + std::to_string(round);
  return prefix + which + "-at-" + stamp.substr(stamp.find(':') + 1) + suffix;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// What a replay is for, in its hand-written `expect` file, one requirement a line ("#"
// starts a comment):
//   round N OUTCOME at SECONDS within TOLERANCE[, score S][, parts P]
//       round N ends so (won, stranded, out of batteries, locked in, gave up, unfinished:
//       still played when the run stops), SECONDS into the round; every round the replay
//       plays has such a line
//   message "TEXT"       the message line shows TEXT at some time
//   no message "TEXT"    ... and never shows it
//   at N:SECONDS FIELD VALUE    the state's FIELD, SECONDS into round N, is VALUE (or in
//       LOW..HIGH)
//   from N:SECONDS to N:SECONDS FIELD changes by VALUE    the FIELD at the second moment
//       less the FIELD at the first is VALUE (or in LOW..HIGH): a price paid, a count
//   error NUMBER         the run records this error (any other error, and any error at all
//       without such a line, is a failure)
struct Expectation {
  int line = 0;
  std::string text;
};

std::vector<Expectation> ReadExpectations(const std::string& text) {
  std::vector<Expectation> out;
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos && line.find('"') > hash) line.erase(hash);
    line = Trim(line);
    if (!line.empty()) out.push_back({n, line});
  }
  return out;
}

std::string Quoted(const std::string& line, std::size_t from) {
  const std::size_t a = line.find('"', from);
  const std::size_t b = a == std::string::npos ? a : line.find('"', a + 1);
  if (b == std::string::npos) return "";
  return line.substr(a + 1, b - a - 1);
}

// A state field's value as written in a stored state ("" when it has none).
std::string FieldValue(const std::string& state, const std::string& field) {
  const std::string key = "  \"" + field + "\": ";
  std::istringstream in(state);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (!value.empty() && value.back() == ',') value.pop_back();
    return value;
  }
  return "";
}

bool ValueMatches(const std::string& value, const std::string& wanted) {
  const std::size_t dots = wanted.find("..");
  if (dots == std::string::npos) return value == wanted;
  if (value.empty()) return false;
  const double v = std::stod(value);
  return v >= std::stod(wanted.substr(0, dots)) && v <= std::stod(wanted.substr(dots + 2));
}

struct RunRecord {
  std::vector<Section> rounds;                  // the rounds played, from round 1
  std::vector<std::string> messages;            // every message line seen (its text between bars)
  std::map<std::string, std::string> statesAt;  // "N:SECONDS" -> state, for `at` lines
  std::vector<int> errors;                      // the errors the run recorded, in order
  double lastSeconds = 0;                       // seconds into the last section at the end
};

// The requirements of `expect` that the run breaks, each naming its line.
std::vector<std::string> BrokenExpectations(const std::string& name,
                                            const std::vector<Expectation>& expectations,
                                            const RunRecord& run) {
  std::vector<std::string> broken;
  auto fail = [&](const Expectation& e, const std::string& why) {
    broken.push_back(name + "/expect:" + std::to_string(e.line) + ": \"" + e.text + "\": " + why);
  };
  std::vector<bool> roundSaid(run.rounds.size(), false);
  std::vector<int> errorsAllowed;
  for (const Expectation& e : expectations) {
    std::istringstream words(e.text);
    std::string first;
    words >> first;
    if (first == "round") {
      int round = 0;
      words >> round;
      std::string rest;
      std::getline(words, rest);
      rest = Trim(rest);
      const std::size_t at = rest.find(" at ");
      if (round < 1 || at == std::string::npos) {
        fail(e, "not a round line");
        continue;
      }
      const std::string outcome = rest.substr(0, at);
      double seconds = 0, tolerance = 0;
      std::string within;
      std::istringstream timing(rest.substr(at + 4));
      timing >> seconds >> within >> tolerance;
      if (within != "within") {
        fail(e, "no tolerance (\"at SECONDS within TOLERANCE\")");
        continue;
      }
      if (round > static_cast<int>(run.rounds.size())) {
        fail(e, "the run plays " + std::to_string(run.rounds.size()) + " round(s)");
        continue;
      }
      const Section& r = run.rounds[static_cast<std::size_t>(round - 1)];
      roundSaid[static_cast<std::size_t>(round - 1)] = true;
      char got[160];
      std::snprintf(got, sizeof got, "round %d %s at %.1f", round, r.outcome.c_str(), r.endedAt);
      if (r.outcome != outcome || std::fabs(r.endedAt - seconds) > tolerance) {
        fail(e, std::string("the run has ") + got);
      }
      std::string extra;
      while (std::getline(timing, extra, ',')) {
        std::istringstream kv(extra);
        std::string key;
        long value = 0;
        kv >> key >> value;
        if (key.empty()) continue;
        if (key == "score" && r.score != value) {
          fail(e, "the score is " + std::to_string(r.score));
        } else if (key == "parts" && r.parts != value) {
          fail(e, "parts fitted: " + std::to_string(r.parts));
        } else if (key != "score" && key != "parts") {
          fail(e, "unknown \"" + key + "\"");
        }
      }
    } else if (first == "message" || (first == "no" && e.text.rfind("no message ", 0) == 0)) {
      const std::string text = Quoted(e.text, 0);
      if (text.empty()) {
        fail(e, "no quoted text");
        continue;
      }
      const bool seen = std::any_of(run.messages.begin(), run.messages.end(), [&](const auto& m) {
        return m.find(text) != std::string::npos;
      });
      if (first == "message" && !seen) fail(e, "the message line never shows it");
      if (first == "no" && seen) fail(e, "the message line shows it");
    } else if (first == "at") {
      std::string stamp, field, wanted;
      words >> stamp >> field >> wanted;
      const auto state = run.statesAt.find(stamp);
      if (state == run.statesAt.end()) {
        fail(e, "the run never reaches " + stamp);
        continue;
      }
      const std::string value = FieldValue(state->second, field);
      if (!ValueMatches(value, wanted))
        fail(e, field + " is " + (value.empty() ? "absent" : value));
    } else if (first == "from") {
      std::string since, to, until, field, changes, by, wanted;
      words >> since >> to >> until >> field >> changes >> by >> wanted;
      if (to != "to" || changes != "changes" || by != "by" || wanted.empty()) {
        fail(e, "not a change line (\"from R:S to R:S FIELD changes by VALUE\")");
        continue;
      }
      const auto a = run.statesAt.find(since), b = run.statesAt.find(until);
      if (a == run.statesAt.end() || b == run.statesAt.end()) {
        fail(e, "the run never reaches " + (a == run.statesAt.end() ? since : until));
        continue;
      }
      const std::string before = FieldValue(a->second, field), after = FieldValue(b->second, field);
      if (before.empty() || after.empty()) {
        fail(e, field + " is absent");
        continue;
      }
      char change[64];
      std::snprintf(change, sizeof change, "%g", std::stod(after) - std::stod(before));
      if (!ValueMatches(change, wanted))
        fail(e, field + " changes by " + change + " (" + before + " to " + after + ")");
    } else if (first == "error") {
      int number = 0;
      words >> number;
      errorsAllowed.push_back(number);
      if (std::find(run.errors.begin(), run.errors.end(), number) == run.errors.end()) {
        fail(e, "the run records no such error");
      }
    } else {
      fail(e, "not an expectation");
    }
  }
  for (std::size_t i = 0; i < run.rounds.size(); ++i) {
    if (!roundSaid[i]) {
      broken.push_back(name + "/expect: round " + std::to_string(i + 1) + " (" +
                       run.rounds[i].outcome + ") has no line");
    }
  }
  for (const int error : run.errors) {
    if (std::find(errorsAllowed.begin(), errorsAllowed.end(), error) == errorsAllowed.end()) {
      broken.push_back(name + ": the run records error " + std::to_string(error) +
                       " that its expect file does not name");
    }
  }
  return broken;
}

// The checker itself, on small runs made up for it: what each line lets through and what
// it reports. `report` is a piece of a report wanted, "" when the run must pass.
struct CheckerCase {
  const char* what;
  const char* expect;
  RunRecord run;
  const char* report;
};

RunRecord FakeRun(std::vector<Section> rounds, std::map<std::string, std::string> states = {},
                  std::vector<std::string> messages = {}, std::vector<int> errors = {}) {
  RunRecord run;
  run.rounds = std::move(rounds);
  run.statesAt = std::move(states);
  run.messages = std::move(messages);
  run.errors = std::move(errors);
  return run;
}

Section Ended(int round, const char* outcome, double at, long score, int parts = 0) {
  Section s;
  s.round = round;
  s.endedAt = at;
  s.outcome = outcome;
  s.score = score;
  s.parts = parts;
  return s;
}

std::string StateWith(const std::string& field, const std::string& value) {
  return "{\n  \"" + field + "\": " + value + ",\n  \"Other\": 1\n}\n";
}

TEST(ReplayChecker, ReportsWhatTheRunBreaks) {
  const Section won = Ended(1, "won", 267.8, 1380, 8);
  const CheckerCase cases[] = {
      {"a round as expected", "round 1 won at 267 within 2, score 1380, parts 8", FakeRun({won}),
       ""},
      {"a round that ends too early", "round 1 gave up at 40 within 1",
       FakeRun({Ended(1, "gave up", 38.9, 100)}), "the run has round 1 gave up at 38.9"},
      {"a round that ends too late", "round 1 gave up at 40 within 1",
       FakeRun({Ended(1, "gave up", 41.1, 100)}), "the run has round 1 gave up at 41.1"},
      {"another outcome at the same second", "round 1 won at 267.8 within 2",
       FakeRun({Ended(1, "stranded", 267.8, 0)}), "the run has round 1 stranded at 267.8"},
      {"a score higher than expected", "round 1 won at 267.8 within 2, score 1380",
       FakeRun({Ended(1, "won", 267.8, 1385, 8)}), "the score is 1385"},
      {"a score lower than expected", "round 1 won at 267.8 within 2, score 1380",
       FakeRun({Ended(1, "won", 267.8, 1375, 8)}), "the score is 1375"},
      {"parts fitted", "round 1 won at 267.8 within 2, parts 8",
       FakeRun({Ended(1, "won", 267.8, 1380, 7)}), "parts fitted: 7"},
      {"a round without its line", "round 1 won at 267.8 within 2",
       FakeRun({won, Ended(2, "gave up", 28.1, 480)}), "round 2 (gave up) has no line"},
      {"a line for a round never played",
       "round 1 won at 267.8 within 2\nround 2 gave up at 28 within 1", FakeRun({won}),
       "the run plays 1 round(s)"},
      {"a value in its range", "at 1:70 BatteryCharge 1..60",
       FakeRun({}, {{"1:70", StateWith("BatteryCharge", "60")}}), ""},
      {"a value above its range", "at 1:70 BatteryCharge 1..60",
       FakeRun({}, {{"1:70", StateWith("BatteryCharge", "61")}}), "BatteryCharge is 61"},
      {"a value below its range", "at 1:70 BatteryCharge 1..60",
       FakeRun({}, {{"1:70", StateWith("BatteryCharge", "0")}}), "BatteryCharge is 0"},
      {"a value not as given", "at 1:70 TickDelay 0.5",
       FakeRun({}, {{"1:70", StateWith("TickDelay", "0.45")}}), "TickDelay is 0.45"},
      {"a field the state lacks", "at 1:70 Nothing 1",
       FakeRun({}, {{"1:70", StateWith("TickDelay", "0.5")}}), "Nothing is absent"},
      {"a moment never reached", "at 1:70 BatteryCharge 1", FakeRun({}),
       "the run never reaches 1:70"},
      {"a price paid", "from 1:1 to 1:2 BatteryCharge changes by -100",
       FakeRun({}, {{"1:1", StateWith("BatteryCharge", "201")},
                    {"1:2", StateWith("BatteryCharge", "101")}}),
       ""},
      {"a price other than expected", "from 1:1 to 1:2 BatteryCharge changes by -25",
       FakeRun({}, {{"1:1", StateWith("BatteryCharge", "201")},
                    {"1:2", StateWith("BatteryCharge", "151")}}),
       "BatteryCharge changes by -50 (201 to 151)"},
      {"a change out of its range", "from 1:1 to 1:2 BatteryLeft changes by -3..-1",
       FakeRun({},
               {{"1:1", StateWith("BatteryLeft", "10")}, {"1:2", StateWith("BatteryLeft", "10")}}),
       "BatteryLeft changes by 0"},
      {"a change line without its words", "from 1:1 1:2 BatteryLeft -1", FakeRun({}),
       "not a change line"},
      {"a message shown", "message \"You Win!\"", FakeRun({}, {}, {"|  You Win!   |"}), ""},
      {"a message never shown", "message \"You Win!\"", FakeRun({}, {}, {"| Build another|"}),
       "the message line never shows it"},
      {"a message that must not show", "no message \"run out\"",
       FakeRun({}, {}, {"| Your batteries have run out! |"}), "the message line shows it"},
      {"an error named", "error 5", FakeRun({}, {}, {}, {5}), ""},
      {"an error not named", "", FakeRun({}, {}, {}, {5}), "records error 5"},
      {"an error named but not recorded", "error 5", FakeRun({}), "records no such error"},
      {"a word the checker does not know", "round 1 won at 267.8 within 2, scor 1380",
       FakeRun({won}), "unknown \"scor\""},
      {"a round line without its tolerance", "round 1 won at 267.8", FakeRun({won}),
       "no tolerance"},
      {"a line of nothing known", "sometime the Rover ticks", FakeRun({}), "not an expectation"},
  };
  for (const CheckerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> broken =
        BrokenExpectations("fake", ReadExpectations(c.expect), c.run);
    if (std::string(c.report).empty()) {
      EXPECT_TRUE(broken.empty()) << broken.front();
      continue;
    }
    ASSERT_FALSE(broken.empty()) << "nothing reported";
    const bool said = std::any_of(broken.begin(), broken.end(), [&](const std::string& b) {
      return b.find(c.report) != std::string::npos;
    });
    EXPECT_TRUE(said) << broken[0];
  }
}

// One line for a review: each round's outcome, second, score and parts, and the last second.
std::string Summary(const std::string& name, const RunRecord& run) {
  std::ostringstream out;
  out << name << ":";
  for (const Section& r : run.rounds) {
    char text[160];
    std::snprintf(text, sizeof text, " round %d %s at %.1f s, score %ld, parts %d;", r.round,
                  r.outcome.c_str(), r.endedAt, r.score, r.parts);
    out << text;
  }
  char last[64];
  std::snprintf(last, sizeof last, " last %.1f s", run.lastSeconds);
  out << last;
  return out.str();
}

class ReplayTest : public HeadlessTest, public ::testing::WithParamInterface<Replay> {};

TEST_P(ReplayTest, ReplaysAsStored) {
  const Replay& replay = GetParam();
  Restart({.seed = replay.seed,
           .dataDir = BuiltDataDir(),
           .playDisplay = replay.playDisplay,
           .untilSeconds = replay.untilSeconds,
           .roundClockSeconds = replay.showsTitle ? -1 : kRoundClock});
  const fs::path stored = fs::path(BOTLAB_SOURCE_DIR) / "tests" / "replays" / replay.name;
  const std::string keys = ReadFile((stored / "keys").string());
  ASSERT_FALSE(keys.empty()) << "no key script " << (stored / "keys");
  const std::string expectText = ReadFile((stored / "expect").string());
  ASSERT_FALSE(expectText.empty())
      << "no expectation " << (stored / "expect") << ": write down what the replay is for";
  const std::vector<Expectation> expectations = ReadExpectations(expectText);
  host().SetKeyScript(keys);
  host().WatchMachine(&ega(), &tones());
  // The clock's reading at elapsed second 0 (it moves when the round clock is set).
  auto clockAtStart = [&]() { return host().ClockOrigin(); };

  RunRecord run;
  std::vector<Section> sections(1);  // the lead-in, then the rounds
  enum class Phase { LeadIn, Playing, Ending, Prompt } phase = Phase::LeadIn;
  bool titleSeen = false;
  bool loopStarted = false;
  std::map<std::string, std::string> timeline;  // "N:SECONDS" from the expect file
  for (const Expectation& e : expectations) {
    std::istringstream words(e.text);
    std::string first, stamp;
    words >> first >> stamp;
    if (first == "at" || first == "from") timeline[stamp] = "";
    std::string to, until;
    if (first == "from" && words >> to >> until) timeline[until] = "";
  }

  // Frames and states are taken when the clock passes their second in their section.
  std::map<std::string, Frame> frames;
  std::map<std::string, std::string> texts;  // file name -> content
  std::string messages, lastMessage;
  auto passed = [&](const std::string& stamp, double after) {
    int round = 0;
    double seconds = 0;
    if (!ParseStamp(stamp, round, seconds)) return false;
    const Section& now = sections.back();
    if (round < now.round) return true;
    return round == now.round && after - now.start >= seconds - 1e-9;
  };
  auto originClock = [&]() { return clockAtStart() + sections.back().start; };
  auto take = [&](double after) {
    for (const std::string& at : replay.frames) {
      const std::string name = StampFileName(at, "", ".png");
      if (frames.count(name) == 0 && passed(at, after)) {
        frames[name] = {ega().Width(), ega().Height(), ega().RenderRgb()};
      }
    }
    for (const std::string& at : replay.states) {
      const std::string name = StampFileName(at, "state-", ".json");
      if (texts.count(name) == 0 && passed(at, after)) {
        texts[name] = WithoutPictures(StoredState(GameStateJson(G), originClock()));
      }
    }
    for (auto& [stamp, state] : timeline) {
      if (state.empty() && passed(stamp, after)) {
        state = StoredState(GameStateJson(G), originClock());
      }
    }
  };
  auto readMessages = [&](double before, double after, bool force) {
    // Once for every tenth of a second the section's clock has passed.
    const double origin = sections.back().start;
    if (!force && std::floor((after - origin) * 10) == std::floor((before - origin) * 10)) return;
    if (ega().CurrentDisplay() == Display::Text) return;
    const std::string line = MessageLine(ega());
    if (line == lastMessage) return;
    lastMessage = line;
    run.messages.push_back(line.substr(0, line.rfind('|') + 1));
    if (sections.back().round == 0 && !replay.showsTitle) return;
    char at[48];
    std::snprintf(at, sizeof at, "%s %.1f ", sections.back().Label().c_str(),
                  std::floor((after - origin) * 10) / 10);
    messages += at + line + "\n";
  };
  auto bottomShows = [&](const char* text) {
    return ega().CurrentDisplay() != Display::Text &&
           MessageLine(ega()).find(text) != std::string::npos;
  };
  auto startRound = [&](double at) {
    Section next;
    next.round = sections.back().round + 1;
    next.start = at;
    sections.push_back(next);
    phase = Phase::Playing;
    loopStarted = false;
    lastMessage.clear();
  };
  auto noteErrors = [&]() {
    if (G.ErrNum != 0 && (run.errors.empty() || run.errors.back() != G.ErrNum)) {
      run.errors.push_back(G.ErrNum);
    }
  };
  host().SetTimeHook([&](double before, double after) {
    noteErrors();
    if (ega().CurrentDisplay() == Display::Title) titleSeen = true;
    // The round starts where the clock first moves after the sound question's answer, or
    // after " Build another" answered yes.
    if (phase == Phase::LeadIn && titleSeen && ega().CurrentDisplay() == Display::Play) {
      startRound(before);
      readMessages(before, before, true);
    } else if (phase == Phase::Prompt && ega().CurrentDisplay() == Display::Play &&
               !bottomShows("Build another")) {
      startRound(before);
      readMessages(before, before, true);
    }
    Section& now = sections.back();
    // A round's play loop clears RoundEnded when it starts (after the opening) and sets it
    // when play is over.
    if (phase == Phase::Playing && !G.RoundEnded) loopStarted = true;
    if (phase == Phase::Playing && loopStarted && G.RoundEnded) {
      now.endedAt = before - now.start;
      phase = Phase::Ending;
    }
    if ((phase == Phase::Ending ||
         (phase == Phase::Playing && std::floor(after * 10) != std::floor(before * 10))) &&
        bottomShows("Build another")) {
      if (now.endedAt < 0) now.endedAt = before - now.start;
      now.outcome = OutcomeName(OutcomeOfRound(G));  // read off the state at " Build another"
      now.score = std::lround(G.Score);
      now.parts = G.PartsFitted;
      phase = Phase::Prompt;
    }
    take(after);
    readMessages(before, after, false);
  });
  take(0);
  // The referee watches every pass against the rulebook, its moments counted as the
  // expectations count them, from the round's start.
  referee::Referee referee;
  referee.ProgramStarts();
  play::SetPassHook([&] {
    referee.Watch(G, host().ClockOrigin() + host().Elapsed(),
                  host().Elapsed() - sections.back().start);
  });
  struct Unhook {
    ~Unhook() { play::SetPassHook(nullptr); }
  } unhook;
  const EndedBy ended = RunWholeProgram().by;
  play::SetPassHook(nullptr);
  host().SetTimeHook(nullptr);
  noteErrors();
  const double end = host().Elapsed();
  if (sections.back().round > 0 && sections.back().outcome.empty()) {
    sections.back().outcome = "unfinished";
    if (sections.back().endedAt < 0) sections.back().endedAt = end - sections.back().start;
  }
  for (const auto& [stamp, state] : timeline) {
    if (!state.empty()) run.statesAt[stamp] = state;
  }
  run.rounds.assign(sections.begin() + 1, sections.end());
  run.lastSeconds = end - sections.back().start;
  take(INFINITY);

  // The final state with the run's own members: how it ended, in which section and when.
  std::string state = GameStateJson(G);
  state.erase(state.find_last_not_of("\n}") + 1);
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.6f", run.lastSeconds);
  state += ",\n  \"EndedBy\": \"" + std::string(EndedByName(ended)) + "\",\n  \"Section\": \"" +
           sections.back().Label() + "\",\n  \"SectionSeconds\": " + seconds + "\n}\n";
  texts["state.json"] = StoredState(state, originClock());
  // The tones that sounded, each in the section it started in, timed from its start.
  std::string toneLog;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    if (s == 0 && !replay.showsTitle) continue;
    const double from = sections[s].start;
    const double to = s + 1 < sections.size() ? sections[s + 1].start : INFINITY;
    std::vector<ToneEvent> sounded;
    for (const ToneEvent& e : tones().Events()) {
      const double at = e.start - clockAtStart();
      if (e.start < host().Now() && at >= from && at < to) sounded.push_back(e);
    }
    std::ostringstream log;
    WriteToneLog(sounded, clockAtStart() + from, log);
    toneLog += sections[s].Label() + "\n" + log.str();
  }
  texts["tones.txt"] = toneLog;
  texts["messages.txt"] = messages;

  std::vector<std::string> broken = BrokenExpectations(replay.name, expectations, run);
  if (!referee.Objection().empty())
    broken.push_back(std::string(replay.name) + ": the referee objects: " + referee.Objection());
  for (const std::string& b : broken) ADD_FAILURE() << b << "\n    " << Summary(replay.name, run);

  if (Rerecording()) {
    if (!broken.empty()) {
      std::cout << "not re-recorded (its expectation fails or the referee objects): "
                << Summary(replay.name, run) << "\n";
      return;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(stored)) {
      const fs::path file = e.path().filename();
      if (file != "keys" && file != "expect") fs::remove(e.path());
    }
    for (const auto& [name, text] : texts) WriteText(stored / name, text);
    for (const auto& [name, f] : frames) {
      EXPECT_TRUE(WritePng((stored / name).string(), f.width, f.height, f.rgb)) << name;
    }
    std::cout << "re-recorded " << Summary(replay.name, run) << "\n";
    return;
  }
  for (const std::string& at : replay.frames) {
    const std::string name = StampFileName(at, "", ".png");
    if (frames.count(name) == 0) ADD_FAILURE() << replay.name << "/" << name << ": never reached";
  }
  for (const std::string& at : replay.states) {
    const std::string name = StampFileName(at, "state-", ".json");
    if (texts.count(name) == 0) ADD_FAILURE() << replay.name << "/" << name << ": never reached";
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
