// The game's one shared record: every variable and table the routines share, under the
// names the routines use. Routines work on `G` directly rather than passing state around.
//
// Integers are held as int (the game's values stay far inside 16 bits); "decimal" seconds
// are 64-bit counts of ten-thousandths; strings are code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Rounding.h"
#include "platform/Services.h"

// Seconds held as a count of ten-thousandths (0.75 s is 7500).
using Decimal = std::int64_t;
constexpr Decimal ToDecimal(double seconds) {
  return static_cast<Decimal>(RoundHalfEven(seconds * 10000.0));
}

// A table indexed from First to Last inclusive, as the game's tables are.
template <typename T, int First, int Last>
struct Table {
  std::array<T, Last - First + 1> items{};
  T& operator()(int i) { return items.at(static_cast<std::size_t>(i - First)); }
  const T& operator()(int i) const { return items.at(static_cast<std::size_t>(i - First)); }
  static constexpr int first = First;
  static constexpr int last = Last;
  void Fill(const T& value) { items.fill(value); }
};

using MapTable = Table<std::string, 0, 25>;
using TuneTable = Table<std::string, 0, 32>;
using LiftTable = Table<int, -1, 10>;

// Values of PlayerCarState and RoverCarState: where a figure stands to the elevator car.
constexpr int kCarAway = 0;    // away from the elevator
constexpr int kCarInWay = 1;   // at a shaft door, in the car's way
constexpr int kInCar = 2;      // in the car
constexpr int kCarCalled = 3;  // the Rover only: waiting for the car it called

// Values of RobotState.
constexpr int kRobotIncomplete = 0;
constexpr int kRobotComplete = 1;  // all eight parts fitted, not yet switched on
constexpr int kRobotOn = 2;        // switched on: the round is won

struct GameState {
  // Program, display and sound.
  int ErrNum = 0;
  std::string ErrorText;
  float SoundSetting = 0;
  Decimal TickDelay = 0;
  int TextWidth = 0;
  int TuneTempo = 0;
  TuneTable TuneMelody;
  TuneTable TuneChords;
  int TuneLength = 0;
  std::string MusicText;

  // Map, palettes and pictures.
  MapTable MapStart;
  MapTable Map;
  PaletteTable GamePalette{};
  PaletteTable FlashPalette{};
  ImageBlock PictureBuffer;  // at most 4000 bytes
  ImageBlock RobotPicture, PlayerSprite, RoverSprite, BoxSprite;
  ImageBlock HeadSprite, BodySprite, ArmLeftSprite, ArmRightSprite;
  ImageBlock LegLeftSprite, LegRightSprite, FootLeftSprite, FootRightSprite;
  ImageBlock CarSprite;

  // The player.
  int PlayerRow = 0, PlayerCol = 0;
  int PlayerX = 0, PlayerY = 0;
  int PlayerCarState = kCarAway;
  int PlayerLift = 0;
  int PlayerStep = 0;
  int GlideTarget = 0;
  Table<std::string, 0, 4> CarriedBox;
  int BoxesCarried = 0;

  // The elevator and the lifts.
  int ElevatorY = 0;
  int ElevatorFloor = 0, ElevatorTarget = 0;
  int ElevatorStep = 0;
  Table<std::string, 0, 10> MachineStatus;
  LiftTable LiftPos;
  Table<int, 0, 10> LiftDir;
  int LiftNo = 0;
  int LiftX = 0, LiftBaseY = 0, LiftTravel = 0, LiftRow = 0;

  // The Rover.
  int RoverRow = 0, RoverCol = 0;
  int RoverX = 0, RoverY = 0;
  int RoverCarState = kCarAway;
  int RoverLift = 0;
  double RoverLastTick = 0;
  int RoverHeading = 0;
  int RoverStep = 0;
  int RoverTargetX = 0;
  Table<std::string, 0, 10> Stash;
  int StashSlot = 0;

  // The robot and the batteries.
  Table<std::string, 0, 10> PartStatus;
  int PartsFitted = 0;
  int RobotState = kRobotIncomplete;
  int BatteryFull = 0;
  int BatteryCharge = 0;
  int FullBatteries = 0;
  float ChargeShown = 0;
  int BatteryRow = 0;
  int BatteryLeft = 0;

  // Messages, keys and the end of a round.
  int MessageTimer = 0;
  std::string MoveCause;
  std::string KeyText;
  int KeyCode = 0, KeyChar = 0, KeyDigit = 0;
  std::string StockLock;
  float Score = 0;

  // Scratch fields shared within one step.
  int LoopIndex = 0;
  int CellRow = 0, CellCol = 0;
  int MoveResult = 0;
  int PartNo = 0;
  std::string BoxPart;

  // Bookkeeping of the play loop (not game data): set by a handler that ends the round at
  // once (the stock-room lock-in, a refused step with negative charge), and by the play loop
  // when a round is over, however it ended; cleared when the next round's loop starts.
  bool RoundEnded = false;
};

extern GameState G;

// Writes every field as one JSON object (tables as arrays from index 0, strings converted
// from code page 437 to UTF-8). Extra top-level members can be appended by the caller.
std::string GameStateJson(const GameState& state);
