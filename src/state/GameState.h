// The game's one shared record: every variable and table the routines share, under the
// names the routines use. Routines work on `G` directly rather than passing state around.
//
// Integers are held as int (the game's values stay far inside 16 bits); "decimal" seconds
// are 64-bit counts of ten-thousandths; strings are code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// The record's codes under names. Each enumerator keeps the game's own number (or, for the
// words, the letter or word the state file writes), so a stored state reads the same whatever
// the names; the routines compare names, never the numbers or words themselves.

// Values of PlayerCarState and RoverCarState: where a figure stands to the elevator car.
enum CarState : int {
  kCarAway = 0,    // away from the elevator
  kCarInWay = 1,   // at a shaft door, in the car's way
  kInCar = 2,      // in the car
  kCarCalled = 3,  // the Rover only: waiting for the car it called
};

// Values of RobotState.
enum RobotStage : int {
  kRobotIncomplete = 0,
  kRobotComplete = 1,  // all eight parts fitted, not yet switched on
  kRobotOn = 2,        // switched on: the round is won
};

// Values of PlayerStep and RoverHeading. A pass asks for a step with the key's code, 7 left
// or 3 right (the Rover heads the same way); StepPlayer then turns PlayerStep into the way
// the sprite glides, -1 or +1 pixels a move.
enum Step : int {
  kGlideLeft = -1,
  kNoStep = 0,
  kGlideRight = 1,
  kStepRight = 3,
  kStepLeft = 7,
};

// Values of MoveResult, the result code of a cell test. Every test uses kStay and kGo; the
// other codes are those of one routine, so several names share a number.
enum MoveCode : int {
  kStay = 0,  // the figure stays where it is (a refusal, a declined prompt)
  kGo = 1,    // the figure walks into the cell ahead
  // PutBoxDown: where the top box goes, or why it cannot.
  kPutLeft = 1,
  kPutRight = 2,
  kNoBox = 3,  // nothing carried (the workbench's code too)
  // WorkOnRobot: the top box is fitted, or why not.
  kFits = 1,
  kLowCharge = 2,
  kWrongFloor = 4,
  kPartBroken = 5,
};

// Values of MachineStatus and PartStatus: empty until the round's opening draws them.
enum Status : int { kNoStatus = 0, kOk, kBroke };

// Values of MoveCause: the letter the state file writes. Empty at program start; "d" from
// the start of every pass, "c" once the Rover's tick has run in it. The machinery's moves
// cost the player charge only in the player's part of a pass.
enum Cause : char { kNoCause = 0, kPlayerPass = 'd', kRoverTick = 'c' };

// Values of StockLock: "Stock" once the player is locked in the stock room.
enum Lock : int { kNotLocked = 0, kStockLocked };

// The words the state file writes for them.
std::string_view Word(Status status);
std::string_view Word(Cause cause);
std::string_view Word(Lock lock);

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
  CarState PlayerCarState = kCarAway;
  int PlayerLift = 0;
  Step PlayerStep = kNoStep;
  int GlideTarget = 0;
  Table<std::string, 0, 4> CarriedBox;
  int BoxesCarried = 0;

  // The elevator and the lifts.
  int ElevatorY = 0;
  int ElevatorFloor = 0, ElevatorTarget = 0;
  int ElevatorStep = 0;
  Table<Status, 0, 10> MachineStatus;
  LiftTable LiftPos;
  Table<int, 0, 10> LiftDir;
  int LiftNo = 0;
  int LiftX = 0, LiftBaseY = 0, LiftTravel = 0, LiftRow = 0;

  // The Rover.
  int RoverRow = 0, RoverCol = 0;
  int RoverX = 0, RoverY = 0;
  CarState RoverCarState = kCarAway;
  int RoverLift = 0;
  double RoverLastTick = 0;
  Step RoverHeading = kNoStep;
  int RoverStep = 0;
  int RoverTargetX = 0;
  Table<std::string, 0, 10> Stash;
  int StashSlot = 0;

  // The robot and the batteries.
  Table<Status, 0, 10> PartStatus;
  int PartsFitted = 0;
  RobotStage RobotState = kRobotIncomplete;
  int BatteryFull = 0;
  int BatteryCharge = 0;
  int FullBatteries = 0;
  float ChargeShown = 0;
  int BatteryRow = 0;
  int BatteryLeft = 0;

  // Messages, keys and the end of a round.
  int MessageTimer = 0;
  Cause MoveCause = kNoCause;
  std::string KeyText;
  int KeyCode = 0, KeyChar = 0, KeyDigit = 0;
  Lock StockLock = kNotLocked;
  float Score = 0;

  // Scratch fields shared within one step.
  int LoopIndex = 0;
  int CellRow = 0, CellCol = 0;
  MoveCode MoveResult = kStay;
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
