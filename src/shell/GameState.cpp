// The one game-state record and its JSON form (the simulator's state file, test reports).
#include "shell/GameState.h"

#include <cmath>
#include <cstdio>
#include <string>

// ResetProgram assigns a fresh GameState to this object, so a new run starts from the record's own
// defaults. GameStateJson takes its record as a parameter and can write a copy just as well.
GameState G;

namespace {

// Unicode of the code page 437 characters 0x80-0xFF.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Writes one to three bytes, which is enough for code points below 0x10000; the largest in the
// table above is 0x25A0. A larger one would need a four-byte branch.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Five bits go into the lead byte and six into the next: 0x00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Four bits, then six and six: 0x2588 becomes E2 96 88.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A code page 437 string as a quoted JSON string in UTF-8. The control codes 0x00-0x1F and
// 0x7F stay control characters (a key text can hold Esc or a scan code) and are escaped.
std::string JsonString(const std::string& cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass the
    // test for control codes and never reach the table.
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
      // The table starts at 0x80, hence the subtraction: byte 0x82 reads entry 2, which is 0x00E9.
      AppendUtf8(out, kUpperHalf[byte - 0x80]);
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value, int digits) {
  // JSON has no way to write a NaN or an infinity, so null stands in and the text stays parseable.
  if (!std::isfinite(value)) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

std::string JsonNumber(int value) { return std::to_string(value); }
// Nine significant digits are enough to read back the same float, and seventeen the same double.
// Widening to double changes nothing: 0.1f is written as 0.100000001, and 2.0f simply as 2.
std::string JsonNumber(float value) { return JsonNumber(static_cast<double>(value), 9); }
std::string JsonNumber(double value) { return JsonNumber(value, 17); }

// Seconds held as ten-thousandths, written as exact decimal seconds (7500 -> 0.75).
std::string JsonSeconds(Decimal value) {
  const bool negative = value < 0;
  // The sign is taken off in unsigned arithmetic, because negating the lowest signed value would
  // overflow.
  const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
  // The sign is put in by hand, as the whole part alone can lose it: -7500 has the whole part 0
  // and must still give -0.75.
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  const unsigned long long fraction = magnitude % 10000;
  if (fraction != 0) {
    char digits[8];
    // Padding to four digits keeps the leading zeros: 500 becomes 0500 and then .05, where
    // unpadded it would read as .5. The loop that strips trailing zeros must stop, since the
    // fraction is not zero here.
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
  // The header is two 16-bit numbers, low byte first: the bytes 40 01 in hex give 320. A block too
  // short for it, such as a sprite cleared by StartUp, is written with width and height 0.
  if (block.size() >= 4) {
    width = block[0] | (block[1] << 8);
    height = block[2] | (block[3] << 8);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string bytes;
  bytes.reserve(block.size() * 2);
  for (const std::uint8_t b : block) {
    // The high half of the byte comes first, so 0x3F is written as 3f; the header bytes are part
    // of the text too.
    bytes += kHex[b >> 4];
    bytes += kHex[b & 15];
  }
  return "{\"Width\": " + std::to_string(width) + ", \"Height\": " + std::to_string(height) +
         ", \"Size\": " + std::to_string(block.size()) + ", \"Bytes\": \"" + bytes + "\"}";
}

// Collects one JSON object as text, in the order of the calls. Names go in unescaped and repeats
// are not noticed, so callers must pass plain names, each once.
class Writer {
 public:
  // The value must already be valid JSON, as it is added untouched. The first field opens the
  // object and the later ones bring the comma before them, so no comma is left over at the end.
  void Field(const char* name, const std::string& json) {
    out_ += first_ ? "{\n" : ",\n";
    first_ = false;
    out_ += "  \"";
    out_ += name;
    out_ += "\": ";
    out_ += json;
  }
  void Int(const char* name, int v) { Field(name, JsonNumber(v)); }
  // The method chosen sets the precision: a double passed here would be cut to a float first.
  void Single(const char* name, float v) { Field(name, JsonNumber(v)); }
  void Double(const char* name, double v) { Field(name, JsonNumber(v)); }
  void Text(const char* name, const std::string& v) { Field(name, JsonString(v)); }
  void Image(const char* name, const ImageBlock& v) { Field(name, JsonImage(v)); }

  // A table from index 0 up to its last index: element i of the array is entry i.
  template <typename T, int First, int Last>
  void Table(const char* name, const ::Table<T, First, Last>& table) {
    std::string json = "[";
    // Starts at 0 whatever First is, so entries below 0 are left out and a table must not begin
    // above 0.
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

  // Closes a copy and leaves the collected text alone; with no field written the result is {}.
  std::string Finish() { return (first_ ? "{" : out_ + "\n") + "}"; }

 private:
  // The entry type picks the overload: strings are quoted, integers are not. A table of floats
  // would need an overload of its own, or its entries would be converted to int.
  static std::string Element(const std::string& s) { return JsonString(s); }
  static std::string Element(int v) { return JsonNumber(v); }
  std::string out_;
  bool first_ = true;
};

}  // namespace

// The list is kept by hand: a member added to GameState appears in the JSON only once it has a
// line here. The names are separate strings, so renaming a member does not change the output.
std::string GameStateJson(const GameState& s) {
  Writer w;
  // Program, display and sound.
  w.Int("ErrNum", s.ErrNum);
  w.Text("ErrorText", s.ErrorText);
  w.Single("SoundSetting", s.SoundSetting);
  // Rendered beforehand, since the writer has no method for Decimal; the half second set by
  // StartUp comes out as 0.5.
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
  w.Text("MoveCause", s.MoveCause);
  w.Text("KeyText", s.KeyText);
  w.Int("KeyCode", s.KeyCode);
  // Written as its character code, not as text: W gives 87.
  w.Int("KeyChar", s.KeyChar);
  w.Int("KeyDigit", s.KeyDigit);
  w.Text("StockLock", s.StockLock);
  w.Single("Score", s.Score);

  // Scratch fields.
  w.Int("LoopIndex", s.LoopIndex);
  w.Int("CellRow", s.CellRow);
  w.Int("CellCol", s.CellCol);
  w.Int("MoveResult", s.MoveResult);
  w.Int("PartNo", s.PartNo);
  w.Text("BoxPart", s.BoxPart);

  // Passed as a bare word to get a JSON boolean; Int would write 1 or 0.
  w.Field("RoundEnded", s.RoundEnded ? "true" : "false");
  return w.Finish();
}
