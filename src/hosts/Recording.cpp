// A session's recording: the writer and the bounded reader (the format is in Recording.h).
#include "hosts/Recording.h"

#include <charconv>
#include <cstdio>

#include "platform/Host.h"
#include "platform/KeyScript.h"
#include "platform/Quoted.h"

namespace {

// Tested after an entry is added, so a line can run past this by the length of that entry.
constexpr std::size_t kLineWidth = 76;       // where the writer starts a new "t" or "k" line
// ReadRecording's message spells this number out, so the two must change together.
constexpr std::size_t kMaxLineBytes = 4096;  // the longest line read
// A day of the PC timer's ticks; a recording's clock moves at most two days on.
constexpr std::int64_t kTicksPerDay = 0x1800B0;
constexpr std::int64_t kMaxTicks = 2 * kTicksPerDay;
// Readings and polls in a whole recording: a session of an hour makes well under a million
// of either; these bound a hostile file's replay to minutes.
constexpr std::uint64_t kMaxReads = 50'000'000;
// KeyPair holds the running sum of the gaps between keys to this too, not only the single counts.
constexpr std::uint64_t kMaxPolls = 50'000'000;
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxValueBytes = 32;
// A run that moves the clock 3-25 ticks on: one of these (3 for the first) and a letter for
// its 1-26 readings, two bytes for what the animations' pauses make of the clock.
constexpr std::string_view kFarRuns = "!$%&()*+,-/:;<>?@^_{|}~";

// 32-bit FNV-1a: each byte is mixed in before the multiplication. The cast keeps bytes above 0x7F
// from being sign-extended, which would give another sum where char is signed.
std::uint32_t Fnv32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// Always eight lower-case digits, zeros in front. The reader compares the sum line as text, so
// width and case are part of the format.
std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

// Tries a name first, then the plain character, then "#" and hex digits. "=" and "#" cannot stand
// for themselves, since they mark a repeated key and a hex token: without a name, "=" becomes #3D.
// KeyFromToken undoes each form.
std::string KeyToken(const std::string& keystroke) {
  if (const std::string name = KeystrokeName(keystroke); !name.empty()) return name;
  if (keystroke.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(keystroke[0]);
    if (c > 0x20 && c < 0x7F && c != '=' && c != '#') return keystroke;
  }
  std::string token = "#";
  for (const char c : keystroke) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    token += hex;
  }
  return token;
}

// Seconds after midnight with six decimals, and seconds of play with one.
std::string Micro(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}
std::string Tenths(double seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

// Writer and reader both build the line here, so they cannot disagree on its form. `text` must
// include the line end just before the sum line.
std::string RecordingSumLine(std::string_view text) { return "sum " + Hex32(Fnv32(text)) + "\n"; }

// 64-bit FNV-1a over the bytes, as sixteen lower-case hex digits; empty input gives the starting
// value.
std::string DataDigest(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 1099511628211ull;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// ---- Writer -------------------------------------------------------------------------------

RecordingWriter::RecordingWriter(RecordingHeader header)
    : header_(std::move(header)), tick_(ClockTickAt(header_.clockStart)) {}

// Writes one run in its shortest form, and Reader::Runs must undo each of them. Three readings and
// one tick on, five times over, is "c5"; two ticks on it is "C5"; two readings and four ticks on
// is "$b".
void RecordingWriter::AppendRun(std::string& out, const ClockRun& run) {
  if (run.advance == 1 && run.reads >= 1 && run.reads <= 26) {
    out += static_cast<char>('a' + run.reads - 1);
  } else if (run.advance == 2 && run.reads >= 1 && run.reads <= 26) {
    out += static_cast<char>('A' + run.reads - 1);
  } else if (run.advance >= 3 && run.advance < 3 + static_cast<std::int64_t>(kFarRuns.size()) &&
             run.reads >= 1 && run.reads <= 26) {
    out += kFarRuns[static_cast<std::size_t>(run.advance - 3)];
    out += static_cast<char>('a' + run.reads - 1);
  } else {
    // Takes whatever the letters cannot hold, such as more than 26 readings or a tick the clock
    // has not yet left: [30.1] or [5.0].
    out += "[" + std::to_string(run.reads) + "." + std::to_string(run.advance) + "]";
  }
  // No form ends in a digit, so the digits that follow can only be the repeat; a run that happens
  // once has none.
  if (run.repeat > 1) out += std::to_string(run.repeat);
}

// Ends the present tick's run. An equal run only raises the repeat of `last_`, which stays out of
// the text until a different run arrives, because its count may still grow.
void RecordingWriter::CloseRun(std::int64_t advance) {
  const ClockRun run{readsAtTick_, advance, 1};
  if (last_.repeat > 0 && last_.reads == run.reads && last_.advance == run.advance) {
    ++last_.repeat;
    return;
  }
  if (last_.repeat > 0) AppendRun(clock_, last_);
  last_ = run;
  // `last_` is not in `clock_` yet, so the break falls between runs and a repeat goes on being
  // counted across it.
  if (clock_.size() >= kLineWidth) {
    body_ += "t " + clock_ + "\n";
    clock_.clear();
  }
}

// Counts readings for as long as the tick stays the same. Readings at ticks 100, 100, 100 and 101
// close a run of three readings that moves the clock one tick, and leave one reading open at 101.
void RecordingWriter::ClockRead(std::int64_t tick) {
  if (tick != tick_) {
    CloseRun(tick - tick_);
    tick_ = tick;
    readsAtTick_ = 0;
  }
  ++readsAtTick_;
}

// Stores the gap since the last key's poll, so polls must not go backwards: the subtraction is
// unsigned. After a key at poll 120, the same key at poll 125 is written as "5 =".
void RecordingWriter::Key(std::uint64_t poll, const std::string& keystroke) {
  if (keystroke.empty()) return;
  if (!keys_.empty()) keys_ += ' ';
  keys_ += std::to_string(poll - lastKeyPoll_) + " " +
           (keystroke == lastKey_ ? std::string("=") : KeyToken(keystroke));
  lastKeyPoll_ = poll;
  lastKey_ = keystroke;
  if (keys_.size() >= kLineWidth) {
    // Lines break only between whole pairs, as the reader demands. `lastKey_` and `lastKeyPoll_`
    // carry over, so "=" and the gaps still work on the next line.
    body_ += "k " + keys_ + "\n";
    keys_.clear();
  }
}

// Puts the waiting text into the body before an entry of another kind. `last_` and the open tick
// stay behind and may land after that entry, which is why entries carry counts of readings rather
// than relying on their place among the lines.
void RecordingWriter::FlushLines() {
  if (!clock_.empty()) body_ += "t " + clock_ + "\n";
  if (!keys_.empty()) body_ += "k " + keys_ + "\n";
  clock_.clear();
  keys_.clear();
}

// The name goes in as it is; the reader refuses the recording unless ShotName accepts it.
void RecordingWriter::Shot(std::uint64_t reads, std::uint64_t polls, const std::string& name) {
  FlushLines();
  body_ += "s " + std::to_string(reads) + " " + std::to_string(polls) + " " + name + "\n";
}

void RecordingWriter::Sound(std::uint64_t reads, std::uint64_t polls, bool on) {
  FlushLines();
  body_ +=
      "sound " + std::to_string(reads) + " " + std::to_string(polls) + (on ? " on" : " off") + "\n";
}

// Writes the gap since the last checkpoint's reading and only the values that differ from that
// checkpoint. `read` must not be lower than the last one, or the unsigned gap wraps round.
void RecordingWriter::CheckpointAt(std::uint64_t read, double seconds, const Checkpoint& values) {
  FlushLines();
  std::string line = "c " + std::to_string(read - lastCheckpointRead_) + " " + Tenths(seconds);
  for (const CheckpointValue& v : values) {
    bool same = false;
    for (const CheckpointValue& before : lastValues_) same = same || before == v;
    if (!same) line += " " + v.name + "=" + v.value;
  }
  body_ += line + "\n";
  lastCheckpointRead_ = read;
  // Keeps the full set, not just what was written, so the next comparison is made against each
  // present value.
  lastValues_ = values;
}

// Changes nothing in the writer, so it can be called during a session and again later; what is
// still open is added to copies only.
std::string RecordingWriter::Text(std::uint64_t reads, std::uint64_t polls,
                                  std::uint64_t stoppedAfter) const {
  std::string text = std::string(kRecordingMagic) + "\n";
  text += "version " + header_.version + "\n";
  text += "host " + header_.host + "\n";
  for (const auto& [name, digest] : header_.data) text += "data " + name + " " + digest + "\n";
  // A negative seed means the clock supplies it; the reader turns the word back into -1.
  text += "seed " + (header_.seed < 0 ? std::string("clock") : std::to_string(header_.seed)) + "\n";
  text += std::string("display ") + (header_.playDisplay ? "play" : "none") + "\n";
  text += "clock " + Micro(header_.clockStart) + "\n";
  text += std::string("sound ") + (header_.sound ? "on" : "off") + "\n";
  text += body_;
  // What is still open: the runs and keys not yet on a line, the run of the present tick.
  std::string clock = clock_;
  if (last_.repeat > 0) AppendRun(clock, last_);
  // The open tick has not moved the clock, so its advance is 0: five readings give [5.0]. Left
  // out, the runs would fall short of the end line's readings and Finish would refuse the
  // recording.
  if (readsAtTick_ > 0) AppendRun(clock, {readsAtTick_, 0, 1});
  if (!clock.empty()) text += "t " + clock + "\n";
  if (!keys_.empty()) text += "k " + keys_ + "\n";
  text += "end " + std::to_string(reads) + " " + std::to_string(polls) +
          (stoppedAfter > 0 ? " " + std::to_string(stoppedAfter) : "") + "\n";
  return text + RecordingSumLine(text);
}

// ---- Reader -------------------------------------------------------------------------------

namespace {

// Thrown from anywhere in the parsing and caught in ReadRecording, which passes `why` on as the
// error text.
struct Refused {
  std::string why;
};

// Splits at blanks only, so a tab stays inside its word. Several blanks in a row make no empty
// words, so callers may look at a word's first character. The views point into the caller's text
// and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ') ++end;
    if (end > i) words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// A whole number of at most 18 digits, nothing else.
bool Number(std::string_view text, std::uint64_t& value) {
  // Eighteen digits fit in 64 bits, signed or not, so the value cannot overflow. Signs, blanks and
  // trailing characters fail; `value` may have been changed even then.
  if (text.empty() || text.size() > 18) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Digits with at most `decimals` decimals after a point, as a count of 10^-decimals.
bool Fixed(std::string_view text, int decimals, std::uint64_t& scaled) {
  // Works in whole numbers, so no rounding creeps in. "12.5" with six decimals gives w = 12 and f
  // = 5, which is padded to 500000, and so 12500000. Both "12." and ".5" are refused.
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (point != std::string_view::npos && part.empty()) return false;
  if (static_cast<int>(part.size()) > decimals || whole.size() > 9) return false;
  std::uint64_t w = 0, f = 0;
  if (!Number(whole, w) || (!part.empty() && !Number(part, f))) return false;
  for (std::size_t i = part.size(); i < static_cast<std::size_t>(decimals); ++i) f *= 10;
  std::uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  scaled = w * unit + f;
  return true;
}

// Accepts 1 to `maxBytes` bytes of printable ASCII without blanks, so that the text is one word
// when written back.
bool PlainText(std::string_view text, std::size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
      return false;
  }
  return true;
}

// A screenshot's name as the window gives them: a plain file name, no folder, ".png".
bool ShotName(std::string_view name) {
  // Five bytes is the least: one character and ".png", in lower case.
  if (name.size() < 5 || name.size() > kMaxNameBytes || name[0] == '.' ||
      name.substr(name.size() - 4) != ".png") {
    return false;
  }
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Returns -1 for anything else. Lower case is read too, though KeyToken writes capitals.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A key token; `previous` stands for "=".
bool KeyFromToken(std::string_view token, const std::string& previous, std::string& key) {
  if (token == "=") {
    key = previous;
    // A "=" before any key has nothing to repeat and is refused.
    return !previous.empty();
  }
  // Comes before the hex test, so a lone "#" is read as that character.
  if (token.size() == 1) {
    key = std::string(token);
    return true;
  }
  if (token[0] == '#') {
    // Two hex digits make a one-byte keystroke and four make a two-byte one: "#3D" is 3 * 16 + 13
    // = 61, the equals sign.
    if (token.size() != 3 && token.size() != 5) return false;
    key.clear();
    for (std::size_t i = 1; i < token.size(); i += 2) {
      const int hi = HexDigit(token[i]), lo = HexDigit(token[i + 1]);
      if (hi < 0 || lo < 0) return false;
      key += static_cast<char>(hi * 16 + lo);
    }
    // A two-byte keystroke is an extended key: NUL, then its scan code.
    return key.size() == 1 || key[0] == '\0';
  }
  key = NamedKeystroke(std::string(token));
  return !key.empty();
}

// Fills a Recording line by line: header lines, then entries, then the end line. Call Line for
// each line in order and Finish once afterwards. Either may throw Refused and leave the Recording
// half filled, so the caller must discard it then.
class Reader {
 public:
  explicit Reader(Recording& out) : r_(out) {}

  void Line(std::string_view line) {
    const std::vector<std::string_view> w = Words(line);
    if (w.empty() || w[0][0] == '#') return;
    const std::string_view word = w[0];
    if (word == "t") {
      Body();
      for (std::size_t i = 1; i < w.size(); ++i) Runs(w[i]);
    } else if (word == "k") {
      Body();
      // The tag and whole pairs make an odd number of words.
      if (w.size() % 2 != 1) throw Refused{"a key line has a count without its key"};
      for (std::size_t i = 1; i < w.size(); i += 2) KeyPair(w[i], w[i + 1]);
    } else if (word == "c") {
      Body();
      CheckpointLine(w);
    } else if (word == "s") {
      Body();
      if (w.size() != 4 || !ShotName(w[3]))
        throw Refused{"a screenshot line is not READS POLLS NAME.png"};
      RecordedShot shot;
      shot.reads = Count(w[1], kMaxReads);
      shot.polls = Count(w[2], kMaxPolls);
      shot.name = std::string(w[3]);
      r_.shots.push_back(std::move(shot));
    } else if (word == "sound" && w.size() == 4) {
      // Four words mark a switch during play; the header's own sound line has two and is handled
      // in Header.
      Body();
      RecordedSound s;
      s.reads = Count(w[1], kMaxReads);
      s.polls = Count(w[2], kMaxPolls);
      s.on = OnOff(w[3]);
      r_.sounds.push_back(s);
    } else if (word == "end") {
      if (w.size() != 3 && w.size() != 4) throw Refused{"the end line is not end READS POLLS"};
      r_.reads = Count(w[1], kMaxReads);
      r_.polls = Count(w[2], kMaxPolls);
      if (w.size() == 4) r_.stoppedAfter = Count(w[3], kMaxReads);
      // From here on Body refuses any further entry.
      ended_ = true;
    } else if (!body_) {
      // Header lines count only until the first entry; after that they are passed over like
      // unknown words.
      Header(w);
    }
    // Any other word is a later version's addition: it changes nothing here.
  }

  // Checks what no single line can show, as the totals are known only after the last one. The runs
  // must add up to exactly the end line's readings.
  void Finish() {
    if (!clockSeen_) throw Refused{"it has no clock line"};
    if (!ended_) throw Refused{"it is cut short: it has no end line"};
    if (r_.reads != reads_) throw Refused{"it is damaged: its clock readings do not add up"};
    for (const RecordedKey& k : r_.keys) {
      // A key typed after the last poll was never found; it may stand there.
      if (k.poll > r_.polls) throw Refused{"it is damaged: a key comes after its last poll"};
    }
    for (const RecordedShot& s : r_.shots) {
      if (s.reads > r_.reads || s.polls > r_.polls)
        throw Refused{"it is damaged: a screenshot comes after its end"};
    }
    for (const RecordedCheckpoint& c : r_.checkpoints) {
      // A checkpoint names a reading counted from 0, so with ten readings 9 is the last it may
      // name. Screenshots hold counts instead and may equal the total.
      if (c.read >= r_.reads) throw Refused{"it is damaged: a checkpoint comes after its end"};
    }
  }

 private:
  Recording& r_;
  bool body_ = false, ended_ = false, clockSeen_ = false;
  std::uint64_t reads_ = 0;     // readings the runs hold so far
  std::int64_t ticks_ = 0;      // how far they have moved the clock
  std::uint64_t lastPoll_ = 0;  // the poll of the last key
  std::string lastKey_;
  std::uint64_t lastCheckpoint_ = 0;
  Checkpoint values_;  // every value given so far, in the digest's order

  // Each kind of entry passes through here first. It keeps entries between the clock line and the
  // end line, and closes the header.
  void Body() {
    if (ended_) throw Refused{"it goes on after its end line"};
    if (!clockSeen_) throw Refused{"its clock line is missing before its first entries"};
    body_ = true;
  }

  // `most` itself is allowed. Callers rely on this bound when they add or subtract counts later.
  static std::uint64_t Count(std::string_view text, std::uint64_t most) {
    std::uint64_t value = 0;
    if (!Number(text, value) || value > most)
      throw Refused{"a count is not a number up to " + std::to_string(most) + ": " + Quoted(text)};
    return value;
  }

  static bool OnOff(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw Refused{"a sound setting is not on or off: " + Quoted(text)};
  }

  void Header(const std::vector<std::string_view>& w) {
    const std::string_view word = w[0];
    // Even a header word unknown here needs a value; with one it is ignored.
    if (w.size() < 2) throw Refused{"the header line " + Quoted(word) + " has no value"};
    if (word == "version") {
      if (w.size() != 2 || !PlainText(w[1], kMaxNameBytes))
        throw Refused{"its version is not one short word"};
      r_.header.version = std::string(w[1]);
    } else if (word == "host") {
      if (w.size() != 2 || !PlainText(w[1], kMaxNameBytes))
        throw Refused{"its host is not one short word"};
      r_.header.host = std::string(w[1]);
    } else if (word == "data") {
      if (w.size() != 3 || !PlainText(w[1], kMaxNameBytes) || !PlainText(w[2], kMaxNameBytes) ||
          r_.header.data.size() >= 8) {
        throw Refused{"a data line is not NAME DIGEST"};
      }
      // Data lines add up, to at most eight; for the other header words a later line replaces the
      // earlier one.
      r_.header.data.emplace_back(std::string(w[1]), std::string(w[2]));
    } else if (word == "seed") {
      std::uint64_t seed = 0;
      if (w[1] == "clock") {
        r_.header.seed = -1;
      } else if (Number(w[1], seed) && seed <= 0xFFFFFFFFull) {
        r_.header.seed = static_cast<std::int64_t>(seed);
      } else {
        throw Refused{"its seed is not clock or 0-4294967295"};
      }
    } else if (word == "display") {
      if (w[1] != "play" && w[1] != "none") throw Refused{"its display is not play or none"};
      r_.header.playDisplay = w[1] == "play";
    } else if (word == "clock") {
      std::uint64_t micro = 0;
      // The day's last microsecond, 86399.999999, is the highest start accepted; 86400 is refused.
      if (!Fixed(w[1], 6, micro) || micro >= 86400ull * 1000000) {
        throw Refused{"its clock is not a second of the day: " + Quoted(w[1])};
      }
      r_.header.clockStart = static_cast<double>(micro) / 1e6;
      clockSeen_ = true;
    } else if (word == "sound") {
      r_.header.sound = OnOff(w[1]);
    }
  }

  // Checks one run against what is left of both totals before adding it. "c5" adds 15 readings and
  // 5 ticks.
  void AddRun(std::uint64_t reads, std::uint64_t advance, std::uint64_t repeat) {
    if (reads > kMaxReads || advance > static_cast<std::uint64_t>(kMaxTicks) || repeat == 0 ||
        repeat > kMaxReads + static_cast<std::uint64_t>(kMaxTicks)) {
      throw Refused{"a run of the clock is out of bounds"};
    }
    // Both totals stay far below 2^63, so the products are checked by division.
    if (reads > 0 && repeat > (kMaxReads - reads_) / reads)
      throw Refused{"it holds more than " + std::to_string(kMaxReads) + " clock readings"};
    if (advance > 0 && repeat > static_cast<std::uint64_t>(kMaxTicks - ticks_) / advance) {
      throw Refused{"its clock runs on for more than two days"};
    }
    // Such a run would add to neither total, so the limits above could not bound it.
    if (reads == 0 && advance == 0) throw Refused{"a run of the clock is empty"};
    reads_ += reads * repeat;
    ticks_ += static_cast<std::int64_t>(advance * repeat);
    ClockRun run;
    run.reads = reads;
    run.advance = static_cast<std::int64_t>(advance);
    run.repeat = repeat;
    // Stored with its repeat rather than spelled out, so memory follows the length of the file and
    // not the readings it stands for.
    r_.clock.push_back(run);
  }

  // Undoes AppendRun for a word of runs written without gaps. "c5$b[30.1]" gives 3 readings and 1
  // tick five times, then 2 readings and 4 ticks, then 30 readings and 1 tick.
  void Runs(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      std::uint64_t reads = 0, advance = 0;
      const char c = text[i];
      if (c >= 'a' && c <= 'z') {
        reads = static_cast<std::uint64_t>(c - 'a' + 1);
        advance = 1;
        ++i;
      } else if (c >= 'A' && c <= 'Z') {
        reads = static_cast<std::uint64_t>(c - 'A' + 1);
        advance = 2;
        ++i;
      } else if (const std::size_t far = kFarRuns.find(c); far != std::string_view::npos) {
        if (i + 1 >= text.size() || text[i + 1] < 'a' || text[i + 1] > 'z') {
          throw Refused{"a run of the clock is not a mark and a letter: " +
                        Quoted(text.substr(i, 2))};
        }
        // The mark's place in kFarRuns is the advance less 3, so reordering that string would
        // change what existing recordings mean.
        advance = 3 + far;
        reads = static_cast<std::uint64_t>(text[i + 1] - 'a' + 1);
        i += 2;
      } else if (c == '[') {
        const std::size_t close = text.find(']', i);
        const std::size_t dot = text.find('.', i);
        if (close == std::string_view::npos || dot == std::string_view::npos || dot > close ||
            !Number(text.substr(i + 1, dot - i - 1), reads) ||
            !Number(text.substr(dot + 1, close - dot - 1), advance)) {
          throw Refused{"a run of the clock is not [READS.TICKS]: " + Quoted(text.substr(i))};
        }
        i = close + 1;
      } else {
        throw Refused{"a clock line holds " + Quoted(text.substr(i, 1))};
      }
      std::size_t end = i;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      std::uint64_t repeat = 1;
      // Without digits the repeat stays 1. A written 0 gets through here and is refused in AddRun.
      if (end > i && !Number(text.substr(i, end - i), repeat))
        throw Refused{"a repeat is too large"};
      i = end;
      AddRun(reads, advance, repeat);
    }
  }

  void KeyPair(std::string_view count, std::string_view token) {
    const std::uint64_t delta = Count(count, kMaxPolls);
    // Compares with what is left instead of adding first, so the sum stays within kMaxPolls.
    if (delta > kMaxPolls - lastPoll_)
      throw Refused{"its keys come after " + std::to_string(kMaxPolls) + " polls"};
    RecordedKey key;
    key.poll = lastPoll_ + delta;
    if (!KeyFromToken(token, lastKey_, key.keystroke)) throw Refused{"not a key: " + Quoted(token)};
    lastPoll_ = key.poll;
    // Keeps the resolved keystroke, never "=", so a row of repeats goes on naming the same key.
    lastKey_ = key.keystroke;
    r_.keys.push_back(std::move(key));
  }

  // Rebuilds a full checkpoint from the gap and the changed values. A line without values is
  // valid: nothing has changed since the one before.
  void CheckpointLine(const std::vector<std::string_view>& w) {
    if (w.size() < 3) throw Refused{"a checkpoint line is not c READS SECONDS VALUES"};
    const std::uint64_t delta = Count(w[1], kMaxReads);
    if (delta > kMaxReads - lastCheckpoint_) throw Refused{"a checkpoint comes after its end"};
    std::uint64_t tenths = 0;
    // In tenths of a second, two days at most, the same span the clock runs may cover.
    if (!Fixed(w[2], 1, tenths) || tenths > 2ull * 86400 * 10)
      throw Refused{"a checkpoint's second is not a number: " + Quoted(w[2])};
    RecordedCheckpoint c;
    c.read = lastCheckpoint_ + delta;
    c.seconds = static_cast<double>(tenths) / 10.0;
    for (std::size_t i = 3; i < w.size(); ++i) {
      // Splits at the first "=", so a value may hold another one but a name cannot.
      const std::size_t eq = w[i].find('=');
      if (eq == std::string_view::npos || eq == 0)
        throw Refused{"a checkpoint value is not NAME=VALUE: " + Quoted(w[i])};
      const std::string name(w[i].substr(0, eq));
      const std::string_view value = w[i].substr(eq + 1);
      if (!PlainText(value, kMaxValueBytes))
        throw Refused{"a checkpoint value is not plain text: " + Quoted(w[i])};
      bool known = false;
      for (const checkpoint::Named& n : checkpoint::kValues) known = known || name == n.name;
      if (!known) continue;  // a later version's value
      bool replaced = false;
      // A known name is updated where it stands, which keeps the order of `values_`; a new one
      // goes to the end.
      for (CheckpointValue& v : values_) {
        if (v.name == name) {
          v.value = std::string(value);
          replaced = true;
        }
      }
      if (!replaced) values_.push_back({name, std::string(value)});
    }
    // Copies the whole set, so each checkpoint can be used without the ones before it.
    c.values = values_;
    lastCheckpoint_ = c.read;
    r_.checkpoints.push_back(std::move(c));
  }
};

}  // namespace

// Checks size, first line and sum before reading any entry, then feeds the lines between to a
// Reader. On refusal `out` is empty and `error` says why. Only Refused is caught, so an exception
// such as std::bad_alloc passes through to the caller.
bool ReadRecording(std::string_view text, Recording& out, std::string& error) {
  out = Recording{};
  error.clear();
  try {
    if (text.size() > kMaxRecordingBytes) {
      throw Refused{"it is larger than " + std::to_string(kMaxRecordingBytes >> 20) + " MB"};
    }
    const std::string_view magic = kRecordingMagic;
    // The line end must follow the first line's text at once; a carriage return there is refused,
    // unlike on the lines below.
    if (text.substr(0, magic.size()) != magic || text.size() <= magic.size() ||
        text[magic.size()] != '\n') {
      throw Refused{"it is not a BotLab recording (its first line is not " + Quoted(magic) + ")"};
    }
    // The last line is the sum of everything before it.
    std::size_t end = text.size();
    // The final line end is optional. Stepping over it lets the search below find the one before
    // the sum line.
    if (end > 0 && text[end - 1] == '\n') --end;
    const std::size_t sumStart = text.rfind('\n', end == 0 ? 0 : end - 1);
    if (sumStart == std::string_view::npos) throw Refused{"it is cut short: it has no sum line"};
    const std::string_view sumLine = text.substr(sumStart + 1, end - sumStart - 1);
    if (sumLine.substr(0, 4) != "sum ") throw Refused{"it is cut short: it has no sum line"};
    // The sum covers everything up to and including the line end at `sumStart`, just as Text
    // computes it.
    if (std::string(sumLine) + "\n" != RecordingSumLine(text.substr(0, sumStart + 1))) {
      throw Refused{"it is damaged: its sum does not match"};
    }
    Reader reader(out);
    // `at` stands on the line end before the next line, so each line starts at `at + 1`. The loop
    // stops at `sumStart`, and the Reader never sees the sum line.
    std::size_t at = magic.size();
    while (at < sumStart) {
      std::size_t next = text.find('\n', at + 1);
      if (next == std::string_view::npos || next > sumStart) next = sumStart;
      std::string_view line = text.substr(at + 1, next - at - 1);
      // Removed only for parsing; the sum above has already counted it.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > kMaxLineBytes) throw Refused{"a line is longer than 4096 bytes"};
      for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
          throw Refused{"a line holds a control byte"};
      }
      reader.Line(line);
      at = next;
    }
    reader.Finish();
    return true;
  } catch (const Refused& refused) {
    error = refused.why;
    // Drops what the Reader had filled in, so the caller never sees part of a recording.
    out = Recording{};
    return false;
  }
}
