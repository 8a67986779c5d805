// The referee (see Referee.h). It infers what happened in a pass from the record before and
// after it: which lift moved and whether the player's key asked for it, whether the Rover's
// tick ran (its last tick moved), where each of the eight boxes went (every box is one digit,
// so a box is followed from the floor to the player, the shelf or the robot), what the cell
// ahead of the player was. Where two readings of the same change are possible (the Rover's
// tick may have moved the lift the player pressed too), the charge may take either price;
// everything else must add up exactly.
#include "support/Referee.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/Cp437.h"

namespace referee {

namespace {

// Paces and ticks are compared as whole ten-thousandths of a second, because sums of fractions
// such as 0.1 are inexact in a double. A pace of 0.35 becomes 3500, whatever small error it
// carried.
long long Ten4(double seconds) { return std::llround(seconds * 10000.0); }

// Rounding first keeps the noise of double arithmetic out of the messages, and %g then drops
// trailing zeros: 0.30000000000000004 prints as 0.3.
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::round(s * 10000.0) / 10000.0);
  return text;
}

// ReadRulebook checks these names once, when the rulebook is read, so a lacking rule is reported
// there and does not throw in the middle of a watched pass. A rule the watcher newly asks for
// belongs in this list too.
const char* const kNeeded[] = {"battery",
                               "run-start-charge",
                               "opening-adds",
                               "charge-cap",
                               "stock",
                               "boxes",
                               "lift-storey",
                               "car-floor",
                               "car-in-the-way",
                               "lift-drop",
                               "shaft-fall",
                               "rover-take",
                               "fitting",
                               "fitting-needs",
                               "switch-needs",
                               "top-door-needs",
                               "repair-needs",
                               "repair-car",
                               "repair-lift",
                               "repair-part",
                               "carry-limit",
                               "pace-start",
                               "pace-step",
                               "pace-fastest",
                               "pace-slowest",
                               "score-per-battery",
                               "chime-first-note",
                               "chime-floor-base",
                               "cell-repair-station",
                               "cell-top-door",
                               "cell-stock",
                               "stock-rows",
                               "stock-columns",
                               "part-rows",
                               "floor-rows",
                               "floor-columns",
                               "storey-pixels",
                               "parts"};

// The cast to unsigned char matters for the codes above 127, which would be negative, and so no
// valid code, where char is signed.
std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  for (const char ch : text) AppendUtf8(out, Cp437ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

// "A-B" as two numbers.
std::pair<int, int> Span(const std::string& text) {
  // The first dash splits the text, so neither end may be negative. "5-23" gives 5 and 23. Without
  // a dash npos + 1 wraps round to 0 and both halves read the whole text, so "7" gives 7 and 7.
  const std::size_t dash = text.find('-');
  return {std::stoi(text.substr(0, dash)), std::stoi(text.substr(dash + 1))};
}

}  // namespace

// The conversion happens at each call, not at reading time: a value that does not begin with a
// number throws std::invalid_argument here.
double Rulebook::Number(const std::string& name) const { return std::stod(Text(name)); }
// std::stoi stops at the first character that is no digit, so a value of "12.5" would count as 12.
// Rules with fractions have to be read through Number.
int Rulebook::Whole(const std::string& name) const { return std::stoi(Text(name)); }
// An unknown name throws instead of giving an empty value, since a price silently taken as nothing
// would make the referee's sums wrong.
std::string Rulebook::Text(const std::string& name) const {
  const auto r = rules.find(name);
  if (r == rules.end()) throw std::logic_error("the rulebook has no rule " + name);
  return r->second.value;
}
std::string Rulebook::Says(const std::string& name) const {
  const auto r = rules.find(name);
  if (r == rules.end()) throw std::logic_error("the rulebook has no rule " + name);
  return r->second.words;
}

// Each line holds a name, a value (in quotes when it has spaces) and the rule's words. On a
// problem the book comes back with only what was read so far, so the caller must look at `problem`
// before using it. A name given twice keeps its last value and words.
Rulebook ReadRulebook(const std::string& text, std::string& problem) {
  Rulebook book;
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    // The comment is cut off before anything is parsed, so a value or its words cannot contain
    // '#', not even inside quotes.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, value;
    if (!(words >> name)) continue;
    words >> std::ws;
    // Quoted values may hold spaces, which matters for the two-character map cells. They are
    // turned into CP437 because they are compared byte by byte with the game's map.
    if (words.peek() == '"') {
      words.get();
      std::getline(words, value, '"');
      value = Utf8ToCp437(value);
    } else {
      words >> value;
    }
    std::string says;
    // With nothing left on the line the read fails and `says` stays empty, which the check below
    // reports. A quote that is not closed ends there too, as its value swallows the rest of the
    // line.
    std::getline(words >> std::ws, says);
    if (value.empty() || says.empty()) {
      problem = "rulebook line " + std::to_string(n) + ": a name, a value and its words";
      return book;
    }
    // Only the first "{}" is filled in. The value goes back to UTF-8 here, since the words are
    // meant for messages and not for comparing with the map.
    const std::size_t slot = says.find("{}");
    if (slot != std::string::npos) says.replace(slot, 2, Cp437ToUtf8(value));
    book.rules[name] = {value, says};
  }
  for (const char* name : kNeeded) {
    if (book.rules.count(name) == 0) {
      problem = std::string("the rulebook has no rule ") + name;
      return book;
    }
  }
  // Clearing the text marks success even when the caller passes in a string left over from an
  // earlier reading.
  problem.clear();
  return book;
}

// What the referee keeps of the record from one pass to the next.
struct Referee::Seen {
  double clock = 0;
  int charge = 0;
  float chargeShown = 0;
  long long pace = 0;  // ten-thousandths of a second
  double lastTick = 0;
  // These arrays are one longer than what they hold, so that an index equals the record's own
  // numbering, which starts at 1; slot 0 stays unused.
  std::array<int, 10> liftPos{};
  std::array<std::string, 11> machine{};
  std::array<std::string, 9> part{};
  int floor = 0, target = 0;
  int playerRow = 0, playerCol = 0, playerY = 0, playerLift = 0;
  CarState playerCar = kCarAway, roverCar = kCarAway;
  int boxes = 0;
  std::array<std::string, 5> carried{};
  std::array<std::string, 9> stash{};
  int fitted = 0;
  RobotStage robot = kRobotIncomplete;
  int keyCode = 0;
  std::string keyText;
  Step playerStep = kNoStep;
  Cause moveCause = kNoCause;
  std::string music;
  float score = 0;
  bool ended = false;
  std::array<std::string, 26> map{};
  int stock = 0;  // batteries left in the stock, counted on the map

  // Where box `digit` is: 'f' on a floor, 'c' carried, 's' on the shelf, '-' neither.
  std::pair<int, int> floorRows;  // the rows the figures and the boxes stand on, every other
  std::pair<int, int> floorCols;  // and the columns of their cells
  // The places are searched in a fixed order and the first hit wins: the player's hands, then the
  // shelf, then the floors. WatchPass compares the answers for two passes to tell what became of
  // each box.
  char BoxAt(char digit) const {
    for (int i = 1; i <= 4; ++i)
      if (carried[static_cast<std::size_t>(i)] == std::string(1, digit)) return 'c';
    for (int i = 1; i <= 8; ++i)
      if (stash[static_cast<std::size_t>(i)] == std::string(1, digit)) return 's';
    for (int row = floorRows.first; row <= floorRows.second; row += 2) {
      const std::string& r = map[static_cast<std::size_t>(row)];
      // `col` counts from 0 while the rulebook's columns count from 1, hence the 1 taken off. It
      // moves by two because a cell is two characters wide, and a box is a digit followed by a
      // space, so a digit within other text on the map is less likely to pass for one.
      for (auto col = static_cast<std::size_t>(floorCols.first - 1);
           col + 1 < r.size() && col < static_cast<std::size_t>(floorCols.second); col += 2)
        if (r[col] == digit && r[col + 1] == ' ') return 'f';
    }
    return '-';
  }
  // Columns count from 1, so column 3 gives the characters at indexes 2 and 3. A cell that does
  // not fit whole on its row gives "", which matches no two-character rule; a row outside 0 to 25
  // throws from at().
  std::string Cell(int row, int col) const {
    const std::string& r = map.at(static_cast<std::size_t>(row));
    if (col < 1 || static_cast<std::size_t>(col) + 1 > r.size()) return "";
    return r.substr(static_cast<std::size_t>(col - 1), 2);
  }
};

// Seen is complete only in this source, so the deletion has to be written here for the header's
// unique_ptr to work with the mere declaration.
void Referee::SeenDeleter::operator()(Seen* s) const { delete s; }

// The rulebook is kept by reference and not copied, so it must outlive the referee.
Referee::Referee(const Rulebook& rules) : rules_(rules) {}

// Setting roundOver_ sends the next running pass to WatchOpening, which then holds the first round
// to the rulebook's first pace and charge. An objection already made and the counts of rounds and
// passes are kept.
void Referee::ProgramStarts() {
  fresh_ = true;
  round_ = 0;
  asItStands_ = false;
  pace_ = rules_.Number("pace-start");
  paceKnown_ = true;
  chargeCarried_ = rules_.Whole("run-start-charge");
  openingPays_ = false;
  roundOver_ = true;
}

// The pace is left alone: if the rules already made one, it still binds the arranged round, and
// only an unknown pace is taken from the record.
void Referee::TakeAsItStands() {
  fresh_ = true;
  asItStands_ = true;
}

// Only the first objection is kept, because later ones are often consequences of it. The moment is
// rounded to a tenth, so 61.23 reads as 61.2.
void Referee::Object(double seconds, const std::string& what) {
  if (!objection_.empty()) return;
  objection_ = "round " + std::to_string(round_) + " at " + Seconds(std::round(seconds * 10) / 10) +
               " s: " + what;
}

// Copies the record into a fresh Seen and then takes one of four ways: a state taken as given, a
// round's end, a round's opening, or an ordinary pass compared with the one before. The copy is
// needed because the game goes on changing its record between calls.
void Referee::Watch(const GameState& g, double clock, double seconds) {
  auto now = std::unique_ptr<Seen, SeenDeleter>(new Seen);
  Seen& s = *now;
  s.clock = clock;
  s.charge = g.BatteryCharge;
  s.chargeShown = g.ChargeShown;
  s.pace = g.TickDelay;
  s.lastTick = g.RoverLastTick;
  for (int i = 1; i <= 9; ++i) s.liftPos[static_cast<std::size_t>(i)] = g.LiftPos(i);
  for (int i = 1; i <= 10; ++i)
    s.machine[static_cast<std::size_t>(i)] = std::string(Word(g.MachineStatus(i)));
  for (int i = 1; i <= 8; ++i)
    s.part[static_cast<std::size_t>(i)] = std::string(Word(g.PartStatus(i)));
  s.floor = g.ElevatorFloor;
  s.target = g.ElevatorTarget;
  s.playerRow = g.PlayerRow;
  s.playerCol = g.PlayerCol;
  s.playerY = g.PlayerY;
  s.playerLift = g.PlayerLift;
  s.playerCar = g.PlayerCarState;
  s.roverCar = g.RoverCarState;
  s.boxes = g.BoxesCarried;
  for (int i = 1; i <= 4; ++i) s.carried[static_cast<std::size_t>(i)] = g.CarriedBox(i);
  for (int i = 1; i <= 8; ++i) s.stash[static_cast<std::size_t>(i)] = g.Stash(i);
  s.fitted = g.PartsFitted;
  s.robot = g.RobotState;
  s.keyCode = g.KeyCode;
  s.keyText = g.KeyText;
  s.playerStep = g.PlayerStep;
  s.moveCause = g.MoveCause;
  s.music = g.MusicText;
  s.score = g.Score;
  s.ended = g.RoundEnded;
  s.floorRows = Span(rules_.Text("floor-rows"));
  s.floorCols = Span(rules_.Text("floor-columns"));
  for (int row = 0; row <= 25; ++row) s.map[static_cast<std::size_t>(row)] = g.Map(row);
  const auto [firstRow, lastRow] = Span(rules_.Text("stock-rows"));
  const auto [firstCol, lastCol] = Span(rules_.Text("stock-columns"));
  const char battery = rules_.Text("cell-stock")[0];
  // Adds one for each stock cell that shows the battery character; a map row too short to reach
  // the column counts as holding none there.
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col = firstCol; col <= lastCol; ++col)
      s.stock += s.map[static_cast<std::size_t>(row)].size() >= static_cast<std::size_t>(col) &&
                 s.map[static_cast<std::size_t>(row)][static_cast<std::size_t>(col - 1)] == battery;

  if (fresh_) {
    fresh_ = false;
    if (asItStands_) {
      // A round a test arranged: nothing before it is known but the pace the rules made.
      if (!paceKnown_) pace_ = static_cast<double>(s.pace) / 10000.0;
      paceKnown_ = true;
      roundOver_ = false;
      // A round taken as given is only stored as the starting point for the next comparison. It is
      // not checked, and it does not add to passes_.
      if (!s.ended) {
        ++round_;
        last_ = std::move(now);
      }
      return;
    }
  }
  // The end is judged against the last running pass, then its charge is kept for the next opening.
  // Dropping last_ matters: the next round must not be compared with this one, as everything is
  // laid out anew between them.
  if (s.ended) {
    if (last_ && !roundOver_) WatchEnd(*last_, s, seconds);
    roundOver_ = true;
    ++rounds_;
    chargeCarried_ = s.charge;
    openingPays_ = s.moveCause == kPlayerPass;
    last_.reset();
    return;
  }
  ++passes_;
  if (roundOver_ || !last_) {
    ++round_;
    roundOver_ = false;
    WatchOpening(s, seconds);
  } else {
    WatchPass(*last_, s, seconds);
  }
  last_ = std::move(now);
}

// Checks what a round must start with, as there is no earlier pass to compare it with.
void Referee::WatchOpening(const Seen& now, double seconds) {
  const int battery = rules_.Whole("battery");
  // What is left over is topped up, but never to less than one battery. If a battery held 100 and
  // the opening added 50, 30 left over would give max(100, 80) = 100, and 90 left over would give
  // 140.
  const int full = std::max(battery, chargeCarried_ + rules_.Whole("opening-adds"));
  if (!openingPays_ && now.charge != full) {
    Object(seconds, "the round opened with " + std::to_string(now.charge) + " of charge after " +
                        std::to_string(chargeCarried_) + " left over and a free opening; " +
                        rules_.Says("opening-adds"));
  }
  // When moves during the opening cost charge, the exact figure cannot be foreseen, so anything
  // from one battery up to the full amount is accepted.
  if (openingPays_ && (now.charge > full || now.charge < battery)) {
    Object(seconds, "the round opened with " + std::to_string(now.charge) + " of charge after " +
                        std::to_string(chargeCarried_) + " left over; " +
                        rules_.Says("opening-adds"));
  }
  if (now.stock != rules_.Whole("stock"))
    Object(seconds, "the round opened with " + std::to_string(now.stock) +
                        " batteries in the stock; " + rules_.Says("stock"));
  int onFloors = 0;
  for (char d = '1'; d <= '8'; ++d) onFloors += now.BoxAt(d) == 'f';
  if (onFloors != rules_.Whole("boxes"))
    Object(seconds, "the round opened with " + std::to_string(onFloors) + " boxes on the floors; " +
                        rules_.Says("boxes"));
  if (paceKnown_ && now.pace != Ten4(pace_))
    Object(seconds, "the Rover's pace is " + Seconds(static_cast<double>(now.pace) / 10000.0) +
                        " s; by the rules it is " + Seconds(pace_) + " s (" +
                        rules_.Says("pace-start") + ")");
}

// The last pass is checked before the score. As only the first objection is kept, a wrong charge
// is then reported as such and not as a wrong score.
void Referee::WatchEnd(const Seen& before, const Seen& now, double seconds) {
  WatchPass(before, now, seconds);
  const bool won = now.robot == kRobotOn && now.fitted == rules_.Whole("parts");
  // A won round scores its remaining stock plus the charge, any other round the charge alone. At
  // 100 a battery, 3 batteries and 40 of charge would make 340.
  const long wanted =
      won ? static_cast<long>(rules_.Whole("score-per-battery")) * now.stock + now.charge
          : now.charge;
  if (std::lround(now.score) != wanted) {
    Object(seconds, std::string(won ? "the won round" : "the round") + " scored " +
                        std::to_string(std::lround(now.score)) + " with " +
                        std::to_string(now.stock) + " batteries in the stock and " +
                        std::to_string(now.charge) + " of charge; " +
                        rules_.Says("score-per-battery"));
  }
}

// Collects the possible prices of everything that changed between `p`, the pass before, and `c`,
// the present one, and at the end demands that the charge changed by one of their sums. Rules
// without a price are objected to on the way, so the order of the sections decides which breach is
// named first.
void Referee::WatchPass(const Seen& p, const Seen& c, double seconds) {
  // The end observation follows a pass that may have stopped early: at the charge running
  // out, or at a step that ended the round; then neither the Rover nor the car had their turn.
  const bool outOfCharge = c.charge <= 0 && (c.playerRow < 23 || c.stock == 0);
  // An end observation counts as a whole pass only after key code 27 or the switch, and not when
  // the charge ran out. Only the car's complaint further down depends on it.
  const bool whole = !c.ended || ((c.keyCode == 27 || c.robot == kRobotOn) && !outOfCharge);
  // A changed time of the last tick is the sole sign that the Rover acted, and much below becomes
  // free or ambiguous because of it.
  const bool ticked = c.lastTick != p.lastTick;
  const int battery = rules_.Whole("battery");

  // The pace: what the key of the pass did to it.
  if (paceKnown_) {
    // The pace is the time between ticks, so key code 9 makes it shorter and 270 longer, each held
    // at its limit. With a step of 0.05 and a fastest pace of 0.1, a pace of 0.12 would go to 0.1
    // and not to 0.07.
    double wanted = pace_;
    const double step = rules_.Number("pace-step");
    if (c.keyCode == 9) wanted = std::max(rules_.Number("pace-fastest"), pace_ - step);
    if (c.keyCode == 270) wanted = std::min(rules_.Number("pace-slowest"), pace_ + step);
    if (c.pace != Ten4(wanted)) {
      Object(seconds, std::string(c.keyCode == 9     ? "after Tab "
                                  : c.keyCode == 270 ? "after Shift+Tab "
                                                     : "") +
                          "the Rover's pace is " + Seconds(static_cast<double>(c.pace) / 10000.0) +
                          " s; by the rules it is " + Seconds(wanted) + " s (" +
                          rules_.Says("pace-start") + "; " + rules_.Says("pace-step") + ", from " +
                          rules_.Text("pace-fastest") + " to " + rules_.Text("pace-slowest") +
                          " s)");
    }
    // Taking over the recorded pace keeps rounding errors from adding up over many key presses.
    pace_ = static_cast<double>(c.pace) / 10000.0;
  }
  // The Rover's tick: never before its pace has passed, always once it has (a clock tick of
  // leeway: the game reads its clock in ticks).
  if (ticked && p.lastTick != 0 && Ten4(c.lastTick) - Ten4(p.lastTick) <= c.pace &&
      c.lastTick > p.lastTick) {
    // Reaching the pace exactly is still too early; the gap has to be longer. A last tick of 0 and
    // a clock that went backwards, as at midnight, are left out of this check.
    Object(seconds, "the Rover ticked " + Seconds(c.lastTick - p.lastTick) +
                        " s after its last tick; its pace is " +
                        Seconds(static_cast<double>(c.pace) / 10000.0) + " s");
  }
  // The clock at the start of the pass is used, since a tick due by then must have come within it.
  // 86410.5 becomes 10.5; being less than a last tick before midnight, it skips the check below.
  const double clock = std::fmod(p.clock, 86400.0);  // the game's clock runs round at midnight
  if (!ticked && !c.ended && p.lastTick != 0 && clock >= p.lastTick &&
      clock - p.lastTick > static_cast<double>(c.pace) / 10000.0 + 0.06) {
    Object(seconds, "the Rover's tick was due (" + Seconds(clock - p.lastTick) +
                        " s since its last, its pace is " +
                        Seconds(static_cast<double>(c.pace) / 10000.0) + " s) and did not come");
  }

  // The charge: every price of what happened in the pass, some of them either of two.
  std::set<int> possible = {0};
  std::vector<std::string> happened, prices;
  // Replaces the possible sums with every old sum plus every new cost. From {0}, adding {0, -5}
  // gives {0, -5}, and adding {-10} then gives {-10, -15}. The rule's words are collected once
  // each for the message.
  auto add = [&](const std::string& what, std::set<int> costs, const std::string& rule) {
    std::set<int> sums;
    for (int a : possible)
      for (int b : costs) sums.insert(a + b);
    possible = sums;
    happened.push_back(what);
    if (!rule.empty() && std::find(prices.begin(), prices.end(), rules_.Says(rule)) == prices.end())
      prices.push_back(rules_.Says(rule));
  };
  auto need = [&](bool ok, const std::string& what, const std::string& rule) {
    if (!ok) Object(seconds, what + "; " + rules_.Says(rule));
  };

  // The lifts. The player's letter key moves its lift once; any other lift moved by the
  // Rover's tick, free.
  const std::string& key = c.keyText;
  // The key code may be of either case, but the key text must be the capital letter alone. A pass
  // with a step in it does not count as a lift key.
  const bool letter =
      ((c.keyCode >= 'A' && c.keyCode <= 'I') || (c.keyCode >= 'a' && c.keyCode <= 'i')) &&
      key.size() == 1 && key[0] >= 'A' && key[0] <= 'I' && c.playerStep == kNoStep;
  const int storey = rules_.Whole("lift-storey");
  for (int i = 1; i <= 9; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool moved = c.liftPos[k] != p.liftPos[k];
    const std::string name = std::string("lift ") + static_cast<char>('A' + i - 1);
    if (moved && std::abs(c.liftPos[k] - p.liftPos[k]) > 56)
      Object(seconds, name + " moved " + std::to_string(std::abs(c.liftPos[k] - p.liftPos[k])) +
                          " pixels in one pass; a lift moves a storey at a time");
    // Without a tick, a pressed lift that moved must cost exactly a storey, and one that stayed
    // costs nothing. With a tick the two moves cannot be told apart, or may have cancelled out, so
    // both prices are allowed.
    if (letter && key[0] == 'A' + i - 1) {
      if (moved)
        add(name + " moved one storey", ticked ? std::set<int>{0, -storey} : std::set<int>{-storey},
            "lift-storey");
      else if (ticked)
        add(name + " was pressed", {0, -storey}, "lift-storey");
    } else if (moved && !ticked) {
      Object(seconds, name + " moved with neither its key nor the Rover's tick");
    }
  }

  // The car: a floor at most; free in a pass in which the Rover's tick ran. Standing with
  // somewhere to go, it complains at whoever is in its way.
  const int floors = c.floor - p.floor;
  if (std::abs(floors) > 1)
    Object(seconds, "the car moved " + std::to_string(floors) + " floors in one pass");
  if (floors != 0) {
    if (ticked)
      add("the car moved a floor in the Rover's pass", {0}, "car-floor");
    else
      add("the car moved a floor", {-rules_.Whole("car-floor")}, "car-floor");
    // The chime of the floor arrived at.
    std::vector<int> notes;
    // Each N followed by a digit starts a note, and atoi stops at the next other character:
    // "N40L8N45" gives 40 and 45. The comparison below then wants exactly two notes in the right
    // order.
    for (std::size_t i = 0; i + 1 < c.music.size(); ++i)
      if (c.music[i] == 'N' && std::isdigit(static_cast<unsigned char>(c.music[i + 1])))
        notes.push_back(std::atoi(c.music.c_str() + i + 1));
    const std::vector<int> wanted = {rules_.Whole("chime-first-note"),
                                     rules_.Whole("chime-floor-base") + c.floor};
    if (notes != wanted)
      Object(seconds, "the car arrived at floor " + std::to_string(c.floor) + " with the chime \"" +
                          c.music + "\"; " + rules_.Says("chime-first-note") + ", " +
                          rules_.Says("chime-floor-base"));
  } else if (whole && c.target != c.floor) {
    add("the car, with somewhere to go, complained", {-rules_.Whole("car-in-the-way")},
        "car-in-the-way");
    if (c.playerCar != kCarInWay && c.roverCar != kCarInWay)
      Object(seconds, "the car stood with somewhere to go and nobody in its way");
  }

  // The player's step: the cell ahead as it was before it.
  const bool stepped = c.playerCol != p.playerCol;
  const int way = c.playerStep == kGlideLeft ? -1 : c.playerStep == kGlideRight ? 1 : 0;
  // The cell comes from the map of the pass before, because the step itself may have changed it. A
  // cell is two columns wide, so from column 11 a step right looks at column 13.
  const std::string ahead = way != 0 ? p.Cell(p.playerRow, p.playerCol + 2 * way) : "";
  if (way != 0 && ahead == rules_.Text("cell-top-door") && stepped)
    need(p.charge > rules_.Whole("top-door-needs"),
         "the top-floor door opened with " + std::to_string(p.charge) + " of charge",
         "top-door-needs");
  if (stepped && c.playerCar == kInCar && p.playerCar != kInCar) {
    // Into the car: walked in where it stood, or fell down the shaft into it (the car
    // lower) or to the shaft's bottom (the car higher), a storey at a time.
    const int from = (p.floorRows.second - p.playerRow) / 2;
    // `from` is the player's floor counted up from the lowest floor row. If that row is 23, a
    // player on row 17 is on floor 3: a car on floor 1 means a fall of 2 storeys, a car on floor 5
    // one of 3 storeys to the bottom, and a car on floor 3 none.
    const int storeys = p.floor < from ? from - p.floor : p.floor > from ? from : 0;
    const int fall = storeys * rules_.Whole("storey-pixels");
    if (fall > 0) {
      // The fall is charged for each 4 pixels, and a remainder counts as a full step: 30 pixels
      // make (30 + 3) / 4 = 8 steps.
      const int steps = (fall + 3) / 4;
      add("the player fell " + std::to_string(fall) + " pixels down the shaft",
          {-steps * rules_.Whole("shaft-fall")}, "shaft-fall");
    }
  }
  if (stepped && c.playerLift != 0 && c.playerCar != kInCar) {
    // Onto a lift: a drop when its platform was lower. When the Rover's tick moved that lift
    // in the same pass the rows no longer tell, and either is right.
    const auto k = static_cast<std::size_t>(c.playerLift);
    const int drop = rules_.Whole("lift-drop");
    if (c.liftPos[k] != p.liftPos[k])
      add("the player stepped onto a lift the Rover moved", {0, -drop}, "lift-drop");
    else if (c.playerRow > p.playerRow)
      add("the player dropped onto a platform", {-drop}, "lift-drop");
  }
  if (way != 0 && !stepped && ahead == rules_.Text("cell-repair-station")) {
    if (p.charge > rules_.Whole("repair-needs")) {
      // One visit costs nothing, the price of the car, the price of a lift, or the price of a part
      // times the boxes carried. The charge check at the end accepts whichever of these fits.
      std::set<int> repairs = {0, -rules_.Whole("repair-car"), -rules_.Whole("repair-lift")};
      if (p.boxes > 0) repairs.insert(-rules_.Whole("repair-part") * p.boxes);
      add("the player used the repair station", repairs, "repair-car");
      // These two empty entries leave the sums as they are and only bring the other repair prices
      // into the message, which skips empty happenings.
      add("", {0}, "repair-lift");
      add("", {0}, "repair-part");
    } else {
      add("the player asked the repair station with " + std::to_string(p.charge) + " of charge",
          {0}, "repair-needs");
    }
  } else {
    // Machine 10 is the car and 1 to 9 are the lifts A to I. Away from the station none of them
    // may go from "Broke" to "Ok".
    if (p.machine[10] == "Broke" && c.machine[10] == "Ok")
      Object(seconds, "the car was mended away from the repair station");
    for (int i = 1; i <= 9; ++i)
      if (p.machine[static_cast<std::size_t>(i)] == "Broke" &&
          c.machine[static_cast<std::size_t>(i)] == "Ok")
        Object(seconds, std::string("lift ") + static_cast<char>('A' + i - 1) +
                            " was mended away from the repair station");
  }

  // The stock: the player takes a battery by walking into it, the Rover wastes one by
  // bumping into it at its tick.
  const auto [firstCol, lastCol] = Span(rules_.Text("stock-columns"));
  const auto [firstRow, lastRow] = Span(rules_.Text("stock-rows"));
  const int aheadCol = p.playerCol + 2 * way;
  // The battery is taken by a step that does not move the player. The column ahead may lie one
  // before the stock's first, because a two-character cell can begin there and reach into it.
  const bool atStock = way != 0 && !stepped && p.playerRow >= firstRow && p.playerRow <= lastRow &&
                       aheadCol >= firstCol - 1 && aheadCol <= lastCol && !ahead.empty() &&
                       ahead[0] == rules_.Text("cell-stock")[0];
  const int limit = rules_.Whole("carry-limit");
  // The carry limit counts boxes and whole batteries of charge together. With a battery of 100, a
  // shown charge of 250 and one box make 3 things; max keeps a charge below zero from making room
  // for more.
  auto things = [&](const Seen& s) {
    return s.boxes +
           std::max(0, static_cast<int>(std::floor(s.chargeShown / static_cast<float>(battery))));
  };
  int stockTaken = 0;
  if (atStock && p.stock > 0 && things(p) < limit) {
    // The cap can swallow part of a battery: at 250 of charge, with a battery of 100 and a cap of
    // 300, the gain is 50.
    const int gain = std::min(p.charge + battery, rules_.Whole("charge-cap")) - p.charge;
    add("the player took a battery", {gain}, "charge-cap");
    stockTaken = 1;
  }
  const int stockFell = p.stock - c.stock;
  if (atStock && p.stock > 0 && !stockTaken && stockFell > (ticked ? 1 : 0))
    need(false,
         "the player took a battery carrying " + std::to_string(p.boxes) + " boxes with " +
             std::to_string(p.charge) + " of charge",
         "carry-limit");
  // The fall in the stock must equal what the player took, with one battery more allowed when the
  // Rover ticked. A stock that grew is objected to as well.
  if (stockFell < stockTaken || stockFell > stockTaken + (ticked ? 1 : 0)) {
    Object(seconds, "the stock went from " + std::to_string(p.stock) + " to " +
                        std::to_string(c.stock) + " batteries" +
                        (stockTaken ? " as the player took one" : "") +
                        (ticked ? " in the Rover's pass" : " without the Rover's tick"));
  }

  // The boxes, followed one by one.
  for (char d = '1'; d <= '8'; ++d) {
    const char from = p.BoxAt(d), to = c.BoxAt(d);
    const std::string box = std::string("box ") + d;
    if (from == to) continue;
    if (to == 'c') {
      need(things(p) < limit,
           "the player took " + box + " carrying " + std::to_string(p.boxes) + " boxes with " +
               std::to_string(p.charge) + " of charge",
           "carry-limit");
    } else if (from == 'c' && to == '-' && c.fitted == p.fitted + 1) {
      // A fitted box vanishes just as one the Rover takes may, so the higher count of fitted parts
      // is what tells them apart, and this case has to come before the Rover's.
      const int part = d - '0';
      add("part " + std::string(1, d) + " was fitted", {-rules_.Whole("fitting")}, "fitting");
      need(p.charge > rules_.Whole("fitting-needs"),
           "part " + std::string(1, d) + " was fitted with " + std::to_string(p.charge) +
               " of charge",
           "fitting-needs");
      need(p.part[static_cast<std::size_t>(part)] == "Ok",
           "part " + std::string(1, d) + ", broken, was fitted", "part-rows");
      // The rule lists a part and its row as pairs, so "3:15" within it means part 3 is fitted
      // from row 15. A part that is not listed gives row 0.
      std::string rows = rules_.Text("part-rows");
      const std::size_t at = rows.find(std::string(1, d) + ":");
      const int row = at == std::string::npos ? 0 : std::atoi(rows.c_str() + at + 2);
      need(p.playerRow == row,
           "part " + std::string(1, d) + " was fitted from row " + std::to_string(p.playerRow),
           "part-rows");
    } else if (from == 'c' && (to == 's' || to == '-')) {
      add("the Rover took " + box + " from the player", {-rules_.Whole("rover-take")},
          "rover-take");
      if (!ticked) Object(seconds, "the Rover took " + box + " from the player without its tick");
    } else if (from == 'f' && (to == 's' || to == '-') && way != 0 &&
               ahead == std::string(1, d) + " ") {
      // The box left the floor just as the player walked at it, and the record does not show
      // whether it passed through the player's hands, so both prices stand.
      add("the player met " + box + " as the Rover filed it", {0, -rules_.Whole("rover-take")},
          "rover-take");
    }
  }
  if (c.boxes > limit)
    Object(seconds, "the player carries " + std::to_string(c.boxes) + " boxes; " +
                        rules_.Says("carry-limit"));

  // The switch.
  if (c.robot == kRobotOn && p.robot != kRobotOn) {
    need(p.robot == kRobotComplete && p.fitted == rules_.Whole("parts"),
         "the robot was switched on incomplete", "parts");
    // The switch works at exactly the needed charge, unlike the door, the repair station and the
    // fitting, which want more than their figure.
    need(p.charge >= rules_.Whole("switch-needs"),
         "the robot was switched on with " + std::to_string(p.charge) + " of charge",
         "switch-needs");
  }

  // With nothing priced in the pass the only possible sum is 0, so any unexplained change of the
  // charge is caught here.
  const int change = c.charge - p.charge;
  if (possible.count(change) == 0) {
    std::string what;
    for (const std::string& h : happened) {
      if (h.empty()) continue;
      what += (what.empty() ? "" : " and ") + h;
    }
    const std::string moved = change < 0   ? "fell by " + std::to_string(-change)
                              : change > 0 ? "rose by " + std::to_string(change)
                                           : "stayed";
    std::string rules;
    // The words of the rules that were applied are appended, so the message shows what the charge
    // should have done beside what it did.
    for (const std::string& r : prices) rules += (rules.empty() ? "" : ", ") + r;
    Object(seconds, (what.empty() ? "with nothing that costs charge" : what) + " and the charge " +
                        moved + (rules.empty() ? "" : "; " + rules));
  }
}

}  // namespace referee
