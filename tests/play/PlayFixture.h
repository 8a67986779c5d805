// Shared fixture of the play tests: a started game on the headless host with the built data
// files, rounds opened on fixed seeds, and helpers that rearrange a round (the player, the
// Rover and the boxes moved to chosen cells) so that a scenario the random opening rarely
// gives can be set up in a few lines while the round stays consistent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/Assets.h"
#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "play/Play.h"
#include "play/RoundCheck.h"
#include "shell/Shell.h"
#include "sound/Sound.h"
#include "state/GameState.h"
#include "support/Blocks.h"
#include "support/Headless.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/World.h"

namespace playtest {

struct Cell {
  int row = 0, col = 0;
  bool operator==(const Cell&) const = default;
};

// The built data and four hours of virtual time, room for any round of these tests.
inline const HeadlessConfig kPlayRun{.dataDir = HeadlessTest::BuiltDataDir(),
                                     .untilSeconds = 4 * 3600.0};

class PlayTest : public HeadlessWith<kPlayRun> {
 public:
  void SetUp() override {
    HeadlessWith::SetUp();
    play::SetInvariantMode(play::InvariantMode::Record);
  }

  void TearDown() override {
    EXPECT_EQ(play::FirstInvariantViolation(), "");
    HeadlessTest::TearDown();
  }

  // Start-up as the program does it, without the title: sound as given, a fixed seed.
  void StartGame(int seed, float sound = 0) {
    ResetProgram();
    std::string dataFileProblem;
    ASSERT_TRUE(StartUp(dataFileProblem)) << dataFileProblem;
    SetUpDisplay();
    G.SoundSetting = sound;
    SeedRandom(static_cast<std::uint32_t>(seed));
  }

  // Start-up on the test factory below instead of the data files: the same state as the
  // program's start-up, hand-made sprites, sound as given.
  void StartFactory(float sound = 0) {
    ResetProgram();
    SetDisplay(Display::Play, 0, 0);
    G.TickDelay = ToDecimal(0.5);
    G.SoundSetting = sound;
    G.TextWidth = 80;
    G.TuneTempo = 200;
    G.BatteryFull = 100;
    G.BatteryCharge = 100;
    G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
    G.MusicText = "MBT200";
    PaceTick(0);
    G.MapStart = FactoryMap();
    G.PlayerSprite = SolidBlock(17, 21, 13);
    G.RoverSprite = SolidBlock(17, 15, 11);
    G.BoxSprite = SolidBlock(17, 13, 6);
    G.RobotPicture = SolidBlock(51, 100, 5);
    for (ImageBlock* part :
         {&G.HeadSprite, &G.BodySprite, &G.ArmLeftSprite, &G.ArmRightSprite, &G.LegLeftSprite,
          &G.LegRightSprite, &G.FootLeftSprite, &G.FootRightSprite})
      *part = SolidBlock(11, 19, 4);
  }

  // A round on the test factory: set-up and opening on a fixed seed, the Rover asleep.
  void FactoryRound(int seed, float sound = 0) {
    StartFactory(sound);
    SeedRandom(static_cast<std::uint32_t>(seed));
    NewRound();
    // The test factory has no outlines to hold the set-up's fills, which paint over the
    // closed door bars; draw them again as a closed door looks.
    cells::DrawDoorBar(cells::kStockDoorBar, 7);
    cells::DrawDoorBar(cells::kTopDoorBar, 7);
    SleepRover();
  }

  // The test factory, a plain play-field of known layout: walls at columns 3 and 77 of
  // every floor, a ceiling over the top floor and over each lift's top stop, the stock room
  // (shelf, Rover's home, door) and the repair room (door, station) on the top floor where the
  // game looks for them, the workbench at column 61 of rows 19, 21 and 23, the switch on row 17
  // and the battery stock.
  static MapTable FactoryMap() {
    using namespace cells;
    MapTable map;
    for (int row = 0; row <= 25; ++row) map(row) = std::string(80, kBlank);
    auto put = [&map](int row, int col, std::string_view text) {
      map(row).replace(static_cast<std::size_t>(col - 1), text.size(), text);
    };
    for (int row = kTopRow; row <= kGroundRow; row += 2) {
      put(row, 3, kWallCell);
      put(row, 77, kWallCell);
    }
    put(kTopRow - 1, 3, std::string(76, kCeiling));
    // A ceiling over every lift's top stop, as the loader wants of a map.
    for (int i = 1; i <= 9; ++i) {
      const Lift& lift = kLifts[static_cast<std::size_t>(i)];
      put(lift.TopStop() - 1, lift.column, std::string(1, kCeiling));
    }
    put(kTopRow, kShelfFront.col - 2, kShelfEnd);
    put(kStockDoor.row, kStockDoor.col, kStockDoorShut);
    put(kTopDoor.row, kTopDoor.col, kTopDoorShut);
    put(kRepairStationCell.row, kRepairStationCell.col, kRepairStation);
    put(kRepairStationCell.row, kRepairStationCell.col + 2, kWallCell);
    for (int row : {19, 21, 23}) put(row, 61, kBenchCell);
    put(17, kSwitchCol - 2, kSwitchLeft);
    for (int row = kStockFirstRow; row <= kStockLastRow; ++row)
      put(row, kStockFirstCol, std::string(kStockBatteriesPerRow, kBlock));
    put(25, 3, " BotLab test factory floor    ");
    return map;
  }

  static ImageBlock SolidBlock(int width, int height, int colour) {
    return testsupport::MakeBlock(width, height, [colour](int, int) { return colour; });
  }

  void NewRound() {
    SetUpRound();
    OpenRound();
  }

  // A started game with an opened round whose Rover sleeps, so that it cannot interfere.
  void StartQuietRound(int seed) {
    StartGame(seed);
    NewRound();
    SleepRover();
  }

  void Play(const std::string& script) {
    host().SetKeyScript(script);
    RunPlayLoop();
  }

  // The Rover's clock tick will not come due during a test.
  static void SleepRover() {
    G.TickDelay = ToDecimal(100000.0);
    G.RoverLastTick = static_cast<double>(ClockNow()) / 10000.0;
  }

  // ---- The map ---------------------------------------------------------------------------

  static std::string CellAt(int row, int col) { return MapText(row, col); }
  static void Write(int row, int col, std::string_view text) { WriteMap(row, col, text); }

  // Floor cells (odd rows 5-23, odd columns) reading `cell` in the live map.
  static std::vector<Cell> FindCells(const std::string& cell) {
    std::vector<Cell> found;
    for (int row = cells::kTopRow; row <= cells::kGroundRow; row += 2)
      for (int col = 1; col <= cells::kLastCellCol; col += 2)
        if (CellAt(row, col) == cell) found.push_back({row, col});
    return found;
  }

  static std::string DumpMap() {
    std::string out = "\n";
    for (int row = 1; row <= 25; ++row) out += G.Map(row) + "\n";
    return out;
  }

  // Where box `digit` lies on a floor, or {0, 0}.
  static Cell FindBox(char digit) {
    for (const Cell& c : FindCells(std::string{digit, ' '}))
      if (cells::TextOf(G.MapStart(c.row), c.col) != CellAt(c.row, c.col)) return c;
    return {};
  }

  // A cell of row `row` from which walking `steps` cells in direction `dir` (-1 or +1)
  // crosses only plain blank cells, none of them a lift, the shaft or the door cells.
  static Cell FreeRun(int row, int dir, int steps, int fromCol = cells::kFirstBoxCol,
                      int toCol = cells::kLastWalkCol) {
    for (int col = fromCol; col <= toCol; col += 2) {
      bool ok = true;
      for (int k = 0; k <= steps && ok; ++k) {
        int c = col + 2 * dir * k;
        std::string letter;
        int lift = 0;
        if (c < cells::kFirstWalkCol || c > cells::kLastWalkCol) {
          ok = false;
          break;
        }
        FindLiftAt(row, c, lift, letter);
        const bool door = (row == cells::kStockDoor.row && c == cells::kStockDoor.col) ||
                          (row == cells::kTopDoor.row && c == cells::kTopDoor.col);
        ok = lift == 0 && CellAt(row, c) == cells::kEmpty && !door;
      }
      if (ok) return {row, col};
    }
    return {};
  }

  // ---- Moving things -----------------------------------------------------------------------

  static void PlacePlayer(int row, int col) {
    if (!(row == G.PlayerRow && col == G.PlayerCol)) {
      EXPECT_EQ(CellAt(row, col), cells::kEmpty) << "the player is put on a taken cell";
    }
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
    Write(G.PlayerRow, G.PlayerCol, cells::kEmpty);
    G.PlayerRow = row;
    G.PlayerCol = col;
    G.PlayerX = cells::CellLeftX(col);
    G.PlayerY = cells::PlayerSpriteY(row);
    G.PlayerCarState = kCarAway;
    G.PlayerLift = 0;
    Write(row, col, cells::kPlayer);
    PutBlock(G.PlayerX, G.PlayerY, G.PlayerSprite, PutMode::Xor);
  }

  static void PlaceRover(int row, int col) {
    if (!(row == G.RoverRow && col == G.RoverCol)) {
      EXPECT_EQ(CellAt(row, col), cells::kEmpty) << "the Rover is put on a taken cell";
    }
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
    Write(G.RoverRow, G.RoverCol, cells::kEmpty);
    G.RoverRow = row;
    G.RoverCol = col;
    G.RoverX = cells::RoverSpriteX(col);
    G.RoverY = cells::RoverSpriteY(row);
    G.RoverCarState = kCarAway;
    G.RoverLift = 0;
    Write(row, col, cells::kRover);
    PutBlock(G.RoverX, G.RoverY, G.RoverSprite, PutMode::Xor);
  }

  static void LiftBox(char digit) {
    Cell at = FindBox(digit);
    ASSERT_NE(at.row, 0) << "box " << digit << " is not on a floor" << DumpMap();
    PutBlock(cells::CellLeftX(at.col), cells::BoxSpriteY(at.row), G.BoxSprite, PutMode::Xor);
    Write(at.row, at.col, cells::kEmpty);
  }

  // Moves box `digit` from its floor cell to (row, col), which must be blank.
  static void PutBox(char digit, int row, int col) {
    LiftBox(digit);
    PutBlock(cells::CellLeftX(col), cells::BoxSpriteY(row), G.BoxSprite, PutMode::Xor);
    Write(row, col, std::string(1, digit));
  }

  // The player carries these boxes, the first one at the bottom of the stack.
  static void GiveBoxes(const std::string& digits) {
    for (char d : digits) {
      LiftBox(d);
      G.BoxesCarried += 1;
      G.CarriedBox(G.BoxesCarried) = std::string(1, d);
    }
  }

  // Moves every box off row `row` to free cells of other rows (so the row can be walked).
  static void ClearBoxesFromRow(int row) {
    for (char d = '1'; d <= '8'; ++d) {
      Cell at = FindBox(d);
      if (at.row != row) continue;
      for (int r = cells::kTopRow; r <= cells::kGroundRow; r += 2) {
        if (r == row) continue;
        Cell free = FreeRun(r, +1, 0);
        if (free.row != 0) {
          PutBox(d, free.row, free.col);
          break;
        }
      }
    }
  }

  // Brings the car to `floor` (free, working, with nobody in its way).
  static void MoveCarTo(int floor) {
    const Cause cause = G.MoveCause;
    const Status status = G.MachineStatus(cells::kElevator);
    G.MoveCause = kRoverTick;
    G.MachineStatus(cells::kElevator) = kOk;
    G.ElevatorTarget = floor;
    while (G.ElevatorFloor != floor) MoveElevator();
    G.MoveCause = cause;
    G.MachineStatus(cells::kElevator) = status;
  }

  // Moves lift `lift` (free, working) until its platform is `pos` pixels above its base.
  static void SetLift(int lift, int pos) {
    const Cause cause = G.MoveCause;
    const Status status = G.MachineStatus(lift);
    G.MoveCause = kRoverTick;
    G.MachineStatus(lift) = kOk;
    for (int k = 0; k < 8 && G.LiftPos(lift) != pos; ++k) {
      G.LiftNo = lift;
      MoveLift();
    }
    EXPECT_EQ(G.LiftPos(lift), pos);
    G.MoveCause = cause;
    G.MachineStatus(lift) = status;
  }

  static void SetCharge(int charge) {
    G.BatteryCharge = charge;
    DrawBatteryGauge();
  }

  // ---- The screen --------------------------------------------------------------------------

  // Whether text row `row` shows `text` from column `col` in colour fg on 0, exactly as the
  // card prints it.
  static bool Shows(int row, int col, const std::string& text, int fg) {
    Ega card;
    card.SetDisplay(Display::Play, 0, 0);
    card.MoveCursor(row, col, 0);
    card.SetColour(fg, 0);
    card.PrintText(text);
    for (int y = 14 * (row - 1); y < 14 * row; ++y)
      for (int x = 8 * (col - 1); x < 8 * (col - 1 + static_cast<int>(text.size())); ++x)
        if (GetPixel(x, y) != card.PagePixel(0, x, y)) return false;
    return true;
  }

  // Plays `script` and stops the run `seconds` of virtual time after the script has been
  // typed out, wherever the game then is (the round need not have ended).
  // Returns whether the round ended by itself.
  bool PlayFor(const std::string& script, double seconds) {
    host().SetKeyScript(script);
    double stopAt = -1;
    host().SetTimeHook([&](double, double after) {
      if (stopAt < 0 && host().ScriptFinished()) stopAt = after + seconds;
      if (stopAt >= 0 && after >= stopAt) throw RunStopped(RunStopped::Why::TimeUp);
    });
    bool ended = true;
    try {
      RunPlayLoop();
    } catch (const RunStopped&) {
      ended = false;
    }
    host().SetTimeHook(nullptr);
    return ended;
  }

  std::vector<ToneEvent> Sounded() {
    std::vector<ToneEvent> sounded;
    for (const ToneEvent& e : tones().Events())
      if (!e.silent) sounded.push_back(e);
    return sounded;
  }
};

}  // namespace playtest
