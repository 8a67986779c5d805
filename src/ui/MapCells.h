// The map's vocabulary: the characters it is drawn with, the cells and places the game looks
// up in it, the lift table, where a figure on a cell is drawn, and the one pair of
// accessors that read and write map text. The play routines, the world updates, the round
// opening and the map rules the data file is checked against all take these from here.
//
// A cell is two characters from an odd text column (1-based); figures stand on the odd rows
// 5 to 23, the floors 9 to 0.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace cells {

// ---- Characters (code page 437) ----------------------------------------------------------
constexpr char kBlank = ' ';
constexpr char kWall = '\xB0';        // "░" a wall, or the column under a raised lift
constexpr char kCeiling = '\xC4';     // "─" a ceiling or a floor line
constexpr char kBlock = '\xFE';       // "■" a battery of the stock, and the switch
constexpr char kSwitchSide = '\xB9';  // "╣" the right half of the switch
constexpr char kBench = '\xF9';       // "∙" the workbench
constexpr char kFull = '\xDB';        // "█" the gauge's housing, left
constexpr char kLeftHalf = '\xDD';    // "▌" the gauge's housing, right
constexpr char kShelfMark = 'S';      // the stash shelf's end, which turns the Rover

// ---- Cells ---------------------------------------------------------------------------------
constexpr std::string_view kEmpty = "  ";
constexpr std::string_view kPlayer = "D ";
constexpr std::string_view kRover = "C ";
constexpr std::string_view kStockDoorShut = " |";  // the stock-room door the Rover closed
constexpr std::string_view kTopDoorShut = "| ";    // the top-floor door, opened for charge
constexpr std::string_view kRepairStation = " <";
inline constexpr char kWallText[] = {kWall, kBlank}, kCeilingText[] = {kCeiling, kCeiling};
constexpr std::string_view kWallCell{kWallText, 2};        // a wall, which stops a figure
constexpr std::string_view kCeilingCell{kCeilingText, 2};  // a stretch of ceiling or floor line
inline constexpr char kShelfEndText[] = {kShelfMark, kBlank};
constexpr std::string_view kShelfEnd{kShelfEndText, 2};  // the stash shelf, met from its right
inline constexpr char kBenchText[] = {kBench, kBlank};
constexpr std::string_view kBenchCell{kBenchText, 2};
inline constexpr char kSwitchLeftText[] = {kBlank, kBlock},
                      kSwitchRightText[] = {kBlock, kSwitchSide};
constexpr std::string_view kSwitchLeft{kSwitchLeftText, 2}, kSwitchRight{kSwitchRightText, 2};
inline constexpr char kStockFullText[] = {kBlock, kBlock}, kStockHalfText[] = {kBlock, kBlank};
constexpr std::string_view kStockFull{kStockFullText, 2};  // two batteries of the stock
constexpr std::string_view kStockHalf{kStockHalfText, 2};  // one, where the row ends
constexpr bool IsSwitchCell(std::string_view cell) {
  return cell == kSwitchLeft || cell == kSwitchRight;
}
constexpr bool IsStockCell(std::string_view cell) {
  return cell == kStockFull || cell == kStockHalf;
}
// Whether the game takes a cell for a part box: it reads "1 " to "9 ", compared as text
// (code page 437 bytes, unsigned), so "5x" is box 5 too.
bool IsBoxCell(std::string_view cell);

// ---- Rows and places -------------------------------------------------------------------------
// The map: 25 text rows of 80 characters, the whole play display's text grid.
constexpr int kMapRows = 25;
constexpr int kMapColumns = 80;
// A cell is two characters wide: a figure steps from one to the next two columns on, and
// the floors lie two rows apart (a floor line between them).
constexpr int kCellWidth = 2;
constexpr int kRowsPerStorey = 2;
constexpr int kTopRow = 5;      // floor 9
constexpr int kGroundRow = 23;  // floor 0
constexpr int RowOfFloor(int floor) { return kGroundRow - kRowsPerStorey * floor; }
constexpr int FloorOfRow(int row) { return (kGroundRow - row) / kRowsPerStorey; }

// The columns a figure stands on, between the walls at either end of every floor; the last
// column a cell starts at.
constexpr int kFirstWalkCol = 3, kLastWalkCol = 77;
constexpr int kLastCellCol = kMapColumns - 1;

constexpr int kShaftCol = 41;  // the elevator shaft; its doors are the cells either side
constexpr int kShaftDoorLeftCol = 39;
constexpr int kShaftDoorRightCol = 43;

struct Place {
  int row, col;
};
constexpr Place kRoverHome{5, 11};  // in the stock room, beside the stash shelf
constexpr Place kShelfFront{5, 9};  // the cell in front of the stash shelf
// The round opening writes the shelf's end here: its mark and two blanks.
constexpr Place kShelfEndCell{5, 7};
inline constexpr char kShelfOpeningText[] = {kShelfMark, kBlank, kBlank};
constexpr std::string_view kShelfOpening{kShelfOpeningText, 3};
static_assert(kShelfEndCell.col + kCellWidth == kShelfFront.col);
constexpr Place kStockDoor{5, 21};
constexpr Place kTopDoor{5, 59};
constexpr Place kRepairFloor{5, 61};  // in front of the repair station
constexpr Place kRepairStationCell{5, 63};
// Above the shaft: the sign the round's set-up prints, and the car's floor indicator (a blank,
// the floor's digit and a blank, as PrintNumber writes a digit).
constexpr Place kElevatorSign{2, 38};
constexpr std::string_view kElevatorSignText = "ELEVATOR";
constexpr Place kFloorIndicator{3, 41};
constexpr int kFloorIndicatorWidth = 3;
constexpr int kSwitchCol = 53;                   // on whichever floor the map draws it
constexpr int kSwitchStandCol = kSwitchCol - 2;  // where the player meets it from the left

// The battery stock: two rows of ten batteries, columns 5 to 14; the upper row goes first.
constexpr int kStockFirstRow = 22;
constexpr int kStockLastRow = 23;
constexpr int kStockFirstCol = 5;
constexpr int kStockBatteriesPerRow = 10;

// The floor row the player must stand on to fit part `part` ("1" to "8"), 0 for no part.
int FittingRow(std::string_view part);

// A rectangle of text cells, its first and last rows and columns included.
struct CellBox {
  int firstRow, firstCol, lastRow, lastCol;
};
// The robot's corner at the lower right, where its parts are put together: the map leaves
// it blank.
constexpr CellBox kRobotCorner{18, 67, 23, 73};
// The gauge's housing down the right edge, "█▌" in every row from 15 to the message line
// (x 624-635, y 196-349), so that no fill reaches the gauge inside it.
constexpr CellBox kGaugeHousing{15, 79, kMapRows, 80};

// The first column where the round opening may drop a box, and the last on floor row `row`:
// the lower floors keep clear of the robot's corner.
constexpr int kFirstBoxCol = 5;
constexpr int BoxColumnLimit(int row) { return row > 15 ? 60 : kLastWalkCol; }

// ---- Lifts -----------------------------------------------------------------------------------
// Machines are numbered 1-9 for the lifts A-I and 10 for the elevator.
constexpr int kLiftCount = 9;
constexpr int kElevator = 10;
constexpr bool IsLift(int machine) { return machine >= 1 && machine <= kLiftCount; }
// FindLiftAt's other answers: a cell beside the shaft, and the stock-room door's cell (no
// box may be put there); 0 is no lift.
constexpr int kAtShaftDoor = -1;
constexpr int kAtStockDoor = -2;
constexpr char LiftLetter(int liftNo) { return static_cast<char>(64 + liftNo); }
constexpr int LiftNumber(int letterCode) { return letterCode - 64; }

struct Lift {
  int column;                // text column of the platform cells
  std::array<int, 3> stops;  // rows a rider stands on, from the top stop down to the base
  int stopCount;
  int x;       // drawing column of the platform, in pixels
  int baseY;   // floor line the platform stands on at its lowest stop
  int travel;  // height the platform moves between its lowest and highest place
  constexpr int TopStop() const { return stops[0]; }
  constexpr int BaseStop() const { return stops[static_cast<std::size_t>(stopCount - 1)]; }
  constexpr bool StopsAt(int row) const {
    for (int k = 0; k < stopCount; ++k)
      if (stops[static_cast<std::size_t>(k)] == row) return true;
    return false;
  }
};

// Indexed by lift number 1-9; entry 0 is unused.
constexpr std::array<Lift, kLiftCount + 1> kLifts{{
    {0, {0, 0, 0}, 0, 0, 0, 0},
    {29, {5, 7, 9}, 3, 225, 132, 83},
    {13, {9, 11, 0}, 2, 97, 160, 55},
    {21, {11, 13, 0}, 2, 161, 188, 55},
    {29, {13, 15, 0}, 2, 225, 216, 55},
    {13, {15, 17, 0}, 2, 97, 244, 55},
    {21, {17, 19, 0}, 2, 161, 272, 55},
    {29, {19, 21, 0}, 2, 225, 300, 55},
    {67, {7, 9, 11}, 3, 529, 160, 83},
    {55, {9, 11, 13}, 3, 433, 188, 83},
}};

// ---- Where a figure on a cell is drawn --------------------------------------------------------
constexpr int CellLeftX(int col) { return (col - 1) * 8; }  // also the player's and a box's x
// The text cell a pixel of the play display lies in (cells of 8 x 14 pixels).
constexpr int TextColumnAt(int x) { return x / 8 + 1; }
constexpr int TextRowAt(int y) { return y / 14 + 1; }
constexpr int PlayerSpriteY(int row) { return 14 * row - 16; }
constexpr int RoverSpriteX(int col) { return CellLeftX(col) - 1; }
constexpr int RoverSpriteY(int row) { return 14 * row - 10; }
constexpr int BoxSpriteY(int row) { return 14 * row - 8; }

// A closed door: a bar of two pixels' width down the middle of its "|", drawn in kLightGrey
// (red in the play palette), and taken away in kBlack while the door stands open.
struct PixelBox {
  int x1, y1, x2, y2;
};
constexpr PixelBox kStockDoorBar{171, 48, 172, 76};
constexpr PixelBox kTopDoorBar{467, 48, 468, 76};
static_assert(kStockDoorBar.x1 == CellLeftX(kStockDoor.col + 1) + 3 &&
              kTopDoorBar.x1 == CellLeftX(kTopDoor.col) + 3);
void DrawDoorBar(const PixelBox& bar, int colour);

// ---- The elevator car ---------------------------------------------------------------------
// The car's x never changes; its top stands at CarY(floor), one storey being 28 pixels.
constexpr int kCarX = 312;
constexpr int kStoreyPixels = 28;
constexpr int CarY(int floor) { return 294 - kStoreyPixels * floor; }
// Whether the car's top at `y` stands level with a floor, and which floor that is.
constexpr bool CarLevelAt(int y) { return (CarY(0) - y) % kStoreyPixels == 0; }
constexpr int CarFloorAt(int y) { return (CarY(0) - y) / kStoreyPixels; }
static_assert(CarLevelAt(CarY(9)) && CarFloorAt(CarY(9)) == 9 && !CarLevelAt(CarY(4) - 2));
constexpr int kCarWidth = 32, kCarHeight = 42;  // the car's box, its outline included
// Riders stand this far below the car's top: where they would stand on the car's floor row.
constexpr int kPlayerInCarY = 12;
constexpr int kRoverInCarY = 18;
static_assert(CarY(0) + kPlayerInCarY == PlayerSpriteY(RowOfFloor(0)) &&
              CarY(9) + kPlayerInCarY == PlayerSpriteY(RowOfFloor(9)));
static_assert(CarY(0) + kRoverInCarY == RoverSpriteY(RowOfFloor(0)) &&
              CarY(9) + kRoverInCarY == RoverSpriteY(RowOfFloor(9)));

// ---- Reading and writing map text ------------------------------------------------------------
// One edge rule for every reader and writer: a position off the map (a row outside 1-25, a
// column before 1 or past the end of its row) reads as NUL, so a cell off the edge matches
// no cell the game looks for, and a write there is dropped, so no row ever grows.
using Rows = std::array<std::string, kMapRows>;  // row 1 first

std::string TextOf(const Rows& rows, int row, int col, int length = 2);
// The same for one row of text (a row of `MapStart`, say).
std::string TextOf(const std::string& line, int col, int length = 2);
void WriteInto(Rows& rows, int row, int col, std::string_view text);

}  // namespace cells

// Whether a round has been set up since the program started: the live map stays empty
// through the start-up, the title and its sound question, until the first round's set-up
// copies the play-field into it.
bool RoundIsSetUp();

// The live map, `G.Map`, under the same rule.
std::string MapText(int row, int col, int length = 2);
void WriteMap(int row, int col, std::string_view text);
char MapChar(int row, int col);
// Whether the map reads `cell` from (row, col), as MapText(row, col, cell.size()) == cell
// would say, without building the text: for searches that look at many cells.
bool MapCellIs(int row, int col, std::string_view cell);
inline std::string MapText(cells::Place place, int length = 2) {
  return MapText(place.row, place.col, length);
}
inline void WriteMap(cells::Place place, std::string_view text) {
  WriteMap(place.row, place.col, text);
}
