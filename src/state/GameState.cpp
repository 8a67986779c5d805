// The one game-state record and its JSON form (the simulator's state file, test reports).
#include "state/GameState.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Cp437.h"

// Holds the shared game state and turns a state record into JSON text. GameStateJson passes the
// fields one after another to a Writer, which formats each value through the JsonString,
// JsonNumber, JsonSeconds or JsonImage helper and adds it to a growing object; Finish closes that
// object. The Word overloads supply the text for the codes that are written as words instead of
// numbers. The JSON code reads only the record it is given, so it works for a state other than G
// too.
GameState G;

// The views returned by the Word overloads point at string literals, so they stay valid for the
// whole run. A value outside the named codes gives the same empty word as kNoStatus.
std::string_view Word(Status status) {
  switch (status) {
    case kOk:
      return "Ok";
    case kBroke:
      return "Broke";
    case kNoStatus:
      break;
  }
  return "";
}

// The words match the characters the enumerators hold, except that kNoCause, whose value is the
// zero character, becomes an empty string.
std::string_view Word(Cause cause) {
  switch (cause) {
    case kPlayerPass:
      return "d";
    case kRoverTick:
      return "c";
    case kNoCause:
      break;
  }
  return "";
}

std::string_view Word(Lock lock) { return lock == kStockLocked ? "Stock" : ""; }

namespace {

// A code page 437 string as a quoted JSON string in UTF-8. The control codes 0x00-0x1F and
// 0x7F stay control characters (a key text can hold Esc or a scan code) and are escaped.
std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test for control
    // codes below; as unsigned they reach the code page conversion.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      AppendUtf8(out, Cp437ToUnicode(byte));
    }
  }
  return out + "\"";
}

// JSON has no notation for infinity or NaN, so both are written as null. Otherwise `digits` counts
// significant digits, not decimal places.
std::string JsonNumber(double value, int digits) {
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

std::string JsonNumber(int value) { return std::to_string(value); }
// Nine significant digits are enough to read a float back unchanged, and seventeen do the same for
// a double. The float 0.1 is thus written as 0.100000001.
std::string JsonNumber(float value) { return JsonNumber(static_cast<double>(value), 9); }
std::string JsonNumber(double value) { return JsonNumber(value, 17); }

// Seconds held as ten-thousandths, written as exact decimal seconds (7500 -> 0.75).
std::string JsonSeconds(Decimal value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the lowest 64-bit value from overflowing, as it has no
  // positive counterpart.
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
  // The sign is written separately because the whole part can be 0: -7500 gives 0 here and must
  // still come out as -0.75.
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  const unsigned long long fraction = magnitude % 10000;
  if (fraction != 0) {
    char digits[8];
    // Padding to four digits keeps the leading zeros: 500 gives "0500", trimmed to "05", hence
    // 0.05. The trimming loop stops in time because the fraction is not zero.
    std::snprintf(digits, sizeof digits, "%04llu", fraction);
    std::string f = digits;
    while (f.back() == '0') f.pop_back();
    text += "." + f;
  }
  return text;
}

std::string JsonImage(const ImageBlock& block) {
  // Width and height from the block's own header, then every byte in hex.
  int width = 0;
  int height = 0;
  // The header is two 16-bit numbers, low byte first: bytes 40 1 give 40 + 256 = 296. A block too
  // short to hold it, such as an empty one, reports 0 by 0.
  if (block.size() >= 4) {
    width = block[0] | (block[1] << 8);
    height = block[2] | (block[3] << 8);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string bytes;
  bytes.reserve(block.size() * 2);
  for (const std::uint8_t b : block) {
    // High half first, so each byte takes exactly two characters: 60 is written as 3c.
    bytes += kHex[b >> 4];
    bytes += kHex[b & 15];
  }
  return "{\"Width\": " + std::to_string(width) + ", \"Height\": " + std::to_string(height) +
         ", \"Size\": " + std::to_string(block.size()) + ", \"Bytes\": \"" + bytes + "\"}";
}

// Builds one JSON object, its members in the order of the calls. Field does the joining and takes
// a value that is already valid JSON; the typed methods format theirs first. Names go out
// unescaped, so they must need no escaping.
class Writer {
 public:
  void Field(const char* name, const std::string& json) {
    out_ += first_ ? "{\n" : ",\n";
    first_ = false;
    out_ += "  \"";
    out_ += name;
    out_ += "\": ";
    out_ += json;
  }
  void Int(const char* name, int v) { Field(name, JsonNumber(v)); }
  void Single(const char* name, float v) { Field(name, JsonNumber(v)); }
  void Double(const char* name, double v) { Field(name, JsonNumber(v)); }
  void Text(const char* name, std::string_view v) { Field(name, JsonString(v)); }
  void Image(const char* name, const ImageBlock& v) { Field(name, JsonImage(v)); }

  // A table from index 0 up to its last index: element i of the array is entry i.
  template <typename T, int First, int Last>
  void Table(const char* name, const ::Table<T, First, Last>& table) {
    // Starting at 0 instead of First keeps array positions equal to table indexes; for a table
    // that starts at -1, that entry is left out.
    std::string json = "[";
    for (int i = 0; i <= Last; ++i) {
      if (i > 0) json += ", ";
      json += Element(table(i));
    }
    Field(name, json + "]");
  }
  template <std::size_t N>
  void Array(const char* name, const std::array<int, N>& values) {
    std::string json = "[";
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) json += ", ";
      json += JsonNumber(values[i]);
    }
    Field(name, json + "]");
  }

  // Without any field the opening brace has not been written yet, so it is supplied here and the
  // result is {}.
  std::string Finish() { return (first_ ? "{" : out_ + "\n") + "}"; }

 private:
  static std::string Element(const std::string& s) { return JsonString(s); }
  static std::string Element(int v) { return JsonNumber(v); }
  // A Status would also convert to int; this exact match is what makes status tables come out as
  // words.
  static std::string Element(Status v) { return JsonString(Word(v)); }
  std::string out_;
  bool first_ = true;
};

}  // namespace

// Members are listed by hand, so a new field of GameState appears in the JSON only once it has a
// line here.
std::string GameStateJson(const GameState& s) {
  Writer w;
  // Program, display and sound.
  w.Int("ErrNum", s.ErrNum);
  w.Text("ErrorText", s.ErrorText);
  w.Single("SoundSetting", s.SoundSetting);
  // TickDelay is a 64-bit count of ten-thousandths, so it goes through JsonSeconds and is written
  // in seconds.
  w.Field("TickDelay", JsonSeconds(s.TickDelay));
  w.Int("TextWidth", s.TextWidth);
  w.Int("TuneTempo", s.TuneTempo);
  w.Table("TuneMelody", s.TuneMelody);
  w.Table("TuneChords", s.TuneChords);
  w.Int("TuneLength", s.TuneLength);
  w.Text("MusicText", s.MusicText);

  // Map, palettes and pictures.
  w.Table("MapStart", s.MapStart);
  w.Table("Map", s.Map);
  w.Array("GamePalette", s.GamePalette);
  w.Array("FlashPalette", s.FlashPalette);
  w.Image("PictureBuffer", s.PictureBuffer);
  w.Image("RobotPicture", s.RobotPicture);
  w.Image("PlayerSprite", s.PlayerSprite);
  w.Image("RoverSprite", s.RoverSprite);
  w.Image("BoxSprite", s.BoxSprite);
  w.Image("HeadSprite", s.HeadSprite);
  w.Image("BodySprite", s.BodySprite);
  w.Image("ArmLeftSprite", s.ArmLeftSprite);
  w.Image("ArmRightSprite", s.ArmRightSprite);
  w.Image("LegLeftSprite", s.LegLeftSprite);
  w.Image("LegRightSprite", s.LegRightSprite);
  w.Image("FootLeftSprite", s.FootLeftSprite);
  w.Image("FootRightSprite", s.FootRightSprite);
  w.Image("CarSprite", s.CarSprite);

  // The player.
  w.Int("PlayerRow", s.PlayerRow);
  w.Int("PlayerCol", s.PlayerCol);
  w.Int("PlayerX", s.PlayerX);
  w.Int("PlayerY", s.PlayerY);
  // Enum fields passed to Int are written as their numbers, so renumbering an enumerator changes
  // the output.
  w.Int("PlayerCarState", s.PlayerCarState);
  w.Int("PlayerLift", s.PlayerLift);
  w.Int("PlayerStep", s.PlayerStep);
  w.Int("GlideTarget", s.GlideTarget);
  w.Table("CarriedBox", s.CarriedBox);
  w.Int("BoxesCarried", s.BoxesCarried);

  // The elevator and the lifts. LiftPos also has an entry -1, given on its own since the
  // arrays start at index 0.
  w.Int("ElevatorY", s.ElevatorY);
  w.Int("ElevatorFloor", s.ElevatorFloor);
  w.Int("ElevatorTarget", s.ElevatorTarget);
  w.Int("ElevatorStep", s.ElevatorStep);
  w.Table("MachineStatus", s.MachineStatus);
  w.Table("LiftPos", s.LiftPos);
  w.Int("LiftPosBelowZero", s.LiftPos(-1));
  w.Table("LiftDir", s.LiftDir);
  w.Int("LiftNo", s.LiftNo);
  w.Int("LiftX", s.LiftX);
  w.Int("LiftBaseY", s.LiftBaseY);
  w.Int("LiftTravel", s.LiftTravel);
  w.Int("LiftRow", s.LiftRow);

  // The Rover.
  w.Int("RoverRow", s.RoverRow);
  w.Int("RoverCol", s.RoverCol);
  w.Int("RoverX", s.RoverX);
  w.Int("RoverY", s.RoverY);
  w.Int("RoverCarState", s.RoverCarState);
  w.Int("RoverLift", s.RoverLift);
  w.Double("RoverLastTick", s.RoverLastTick);
  w.Int("RoverHeading", s.RoverHeading);
  w.Int("RoverStep", s.RoverStep);
  w.Int("RoverTargetX", s.RoverTargetX);
  w.Table("Stash", s.Stash);
  w.Int("StashSlot", s.StashSlot);

  // The robot and the batteries.
  w.Table("PartStatus", s.PartStatus);
  w.Int("PartsFitted", s.PartsFitted);
  w.Int("RobotState", s.RobotState);
  w.Int("BatteryFull", s.BatteryFull);
  w.Int("BatteryCharge", s.BatteryCharge);
  w.Int("FullBatteries", s.FullBatteries);
  w.Single("ChargeShown", s.ChargeShown);
  w.Int("BatteryRow", s.BatteryRow);
  w.Int("BatteryLeft", s.BatteryLeft);

  // Messages, keys and the end of a round.
  w.Int("MessageTimer", s.MessageTimer);
  // Int would write the character code here, 100 for "d".
  w.Text("MoveCause", Word(s.MoveCause));
  w.Text("KeyText", s.KeyText);
  w.Int("KeyCode", s.KeyCode);
  w.Int("KeyChar", s.KeyChar);
  w.Int("KeyDigit", s.KeyDigit);
  w.Text("StockLock", Word(s.StockLock));
  w.Single("Score", s.Score);

  // Scratch fields.
  w.Int("LoopIndex", s.LoopIndex);
  w.Int("CellRow", s.CellRow);
  w.Int("CellCol", s.CellCol);
  w.Int("MoveResult", s.MoveResult);
  w.Int("PartNo", s.PartNo);
  w.Text("BoxPart", s.BoxPart);

  w.Field("RoundEnded", s.RoundEnded ? "true" : "false");
  return w.Finish();
}
