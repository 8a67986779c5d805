#include "autopilot/Goals.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/Reading.h"
#include "autopilot/Search.h"
#include "state/GameState.h"
#include "ui/MapCells.h"
#include "ui/Ui.h"
#include "world/ChargeCosts.h"
#include "world/World.h"

namespace autopilot {
namespace {

using cells::FloorOfRow;
using cells::kGroundRow;
using cells::kShaftCol;
using cells::kTopRow;

constexpr double kGiveUpSeconds = kRoundLimitSeconds - 60;
constexpr double kStuckSeconds = 30;  // the longest stay in one place with nothing changing
constexpr int kFitMargin = 20;        // charge kept over a fitting and the way down after it

// Whether the top carried box cannot be dealt with from here for now: no way to its bench
// (or, broken, to the repair station), or too little charge to fit it and come down.
bool TopBoxStuck(const Search& s, const std::string& top, int charge, int full) {
  if (PartBroken(top))
    return s.Dist(cells::kRepairFloor.row, cells::kRepairFloor.col) >= kFar || charge <= full;
  const int row = cells::FittingRow(top), stand = BenchStandCol(row);
  return stand == 0 || s.Dist(row, stand) >= kFar ||
         charge <= charge::Fitting(full) + Reserve(row) + kFitMargin;
}

}  // namespace

Goals::Goals() : search_(std::make_unique<Search>()) {}

void Goals::StartRound() {
  roundStart_ = static_cast<double>(Now());
  trouble_.clear();
  goal_.clear();
  repairs_.clear();
  carCall_ = -1;
  roverBlocks_ = 0;
  dodgeRow_ = 0;
  stillLook_.clear();
  stillSince_ = 0;
  progress_.clear();
  visits_.clear();
  lastVisit_.clear();
  noPickUp_ = false;
  decided_ = false;
  parked_.clear();
  digFor_.clear();
  clearedAway_.clear();
}

double Goals::RoundSeconds() const { return SecondsSince(static_cast<Decimal>(roundStart_)); }

std::string Goals::GiveUp(const std::string& why) {
  if (trouble_.empty()) trouble_ = why;
  return "Esc";
}

std::string Goals::Wait(double seconds) {
  pendingWait_ = seconds;
  return "Z";
}

double Goals::TakePendingWait() {
  const double seconds = pendingWait_;
  pendingWait_ = 0.001;
  return seconds;
}

std::string Goals::Answer(Waiting where) {
  switch (where) {
    case Waiting::PickUp:
      return CanCarryMore() && (goal_ != "battery" || HandsAfterABattery() < kHands) &&
                     !(noPickUp_ && goal_.rfind("box", 0) != 0)
                 ? "Up"
                 : "Z";
    case Waiting::Shelf:
      return "Up";
    case Waiting::Bench:
      return "W";
    case Waiting::Repair: {
      if (repairs_.empty()) return "Esc";
      const std::string choice = repairs_.front();
      repairs_.erase(repairs_.begin());
      return choice;
    }
    case Waiting::RepairLift:
      return "A";  // the goals never ask for a lift's repair: the first one
    case Waiting::Question:
    case Waiting::Loop:
    case Waiting::LoopSecond:
      break;
  }
  return DecideInRound();
}

// What one decision sees: the state it reads more than once, the stock room's safety and
// the search from where the player stands.
struct Goals::Look {
  explicit Look(Search& s) : search(s) {}
  int charge = 0, full = 0, carried = 0;
  std::string top;  // the top carried box, "" for none
  bool anyBroken = false;
  bool doorOpen = false, inside = false, roverInRoom = false;
  Access access;
  Search& search;
  // The nearest box lying on a floor, and the cell beside it to stand on.
  int boxRow = 0, boxCol = 0, standCol = 0, boxBump = 0;
  double boxDist = kFar;
};

// Where the chosen goal leads: the cell to go to and the arrow to bump into there (0: none),
// or the key to answer at once.
struct Goals::Plan {
  int row = 0, col = 0, bump = 0;
  bool battery = false;  // to the stock for a battery
  std::string key;       // answered now, without a way to go
};

// The goals in order of urgency: the first that applies is the one followed.
const std::array<Goals::Goal, 11> Goals::kGoals = {{
    {"in the stock room", &Goals::LeaveStockRoom},
    {"robot complete", &Goals::SwitchOn},
    {"a lower box fits here", &Goals::ReachLowerBox},
    {"broken parts carried", &Goals::RepairParts},
    {"parts carried", &Goals::FitPart},
    {"hands full of batteries", &Goals::SpendCharge},
    {"car broken", &Goals::RepairCar},
    {"charge low", &Goals::FetchBattery},
    {"a box on a floor", &Goals::FetchBox},
    {"boxes on the shelf", &Goals::FetchFromShelf},
    {"nothing to do", &Goals::Idle},
}};

std::string Goals::DecideInRound() {
  const bool first = !decided_;
  decided_ = true;
  if (RoundSeconds() > kGiveUpSeconds && first)
    return GiveUp("the round had run " + std::to_string(static_cast<int>(RoundSeconds())) +
                  " s before the autopilot took over");
  if (RoundSeconds() > kGiveUpSeconds)
    return GiveUp("no win within " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s, at " +
                  goal_);
  if (std::string key = KeepClearOfTheCar(); !key.empty()) return key;
  if (std::string key = GetUnstuck(); !key.empty()) return key;
  if (std::string key = EvadeTheRover(); !key.empty()) return key;

  Look look(*search_);
  LookAround(look);
  repairs_.clear();
  Plan plan;
  for (const Goal& goal : kGoals) {
    if ((this->*goal.applies)(look, plan)) break;
  }
  if (!plan.key.empty()) return plan.key;
  if (plan.battery) {
    if (std::string key = PlanBatteryTrip(look, plan); !key.empty()) return key;
  }
  if (std::string key = DodgeTheRover(look, plan); !key.empty()) return key;
  // There: bump into it.
  if (G.PlayerRow == plan.row && G.PlayerCol == plan.col) {
    if (plan.bump == 0) return Wait(0.5);
    return ArrowKey(plan.bump);
  }
  return GoThere(look, plan);
}

// The car's safety: nobody in its way while it has somewhere to go, and no car moving that
// the player has not called (every floor it travels costs charge). "" when all is well.
std::string Goals::KeepClearOfTheCar() {
  // The Rover at a door of the car the player stands in: it can neither come in nor turn
  // away, and the car cannot move. Step out on the other side.
  const int awayDir = G.RoverCol < G.PlayerCol ? +1 : -1;
  const std::string awayCell = MapText(G.PlayerRow, G.PlayerCol + 2 * awayDir);
  if (G.PlayerCarState == kInCar && G.RoverCarState == kCarInWay && G.RoverRow == G.PlayerRow &&
      awayCell == cells::kEmpty)
    return ArrowKey(awayDir);
  // Nobody may stand in the car's way while it has somewhere to go: with the Rover in it,
  // step out of its way; else call it here.
  if (CarBusy() && G.PlayerCarState == kCarInWay) {
    const int out = G.PlayerCol < kShaftCol ? -1 : +1;
    if (MapCellIs(G.PlayerRow, G.PlayerCol + 2 * out, cells::kEmpty)) return ArrowKey(out);
    carCall_ = -1;
    return DigitKey(G.ElevatorFloor);
  }
  if (CarBusy() && G.RoverCarState == kCarInWay) return DigitKey(G.ElevatorFloor);
  // Every floor the car travels costs the player charge, the Rover's rides too: stop a car
  // the player has not called.
  if (G.PlayerCarState == kInCar) carCall_ = -1;
  // But while boxes wait on the shelf, let the Rover ride away from the top floor.
  const bool roverLeavingTop =
      (ShelfBoxes() > 0 || dodgeRow_ != 0) &&
      ((G.RoverRow == kTopRow && G.RoverCarState != kInCar) || dodgeRow_ != 0) &&
      G.BatteryCharge > Reserve(G.PlayerRow) + 40;
  if (CarBusy() && G.PlayerCarState != kInCar && G.ElevatorTarget != carCall_ && !roverLeavingTop)
    return DigitKey(carCall_ >= 0 ? carCall_ : G.ElevatorFloor);
  return "";
}

// Carrying a box with the Rover close on the player's floor and coming this way (or riding
// the car, which it leaves towards the player): a step back, off the lifts and out of the
// car's way, keeps the box and the charge it would take. "" when there is no need or room.
// With no room to step back, the top box put down in the Rover's way saves the charge.
std::string Goals::EvadeTheRover() {
  if (G.PlayerCarState != kCarAway || !RoverComing(G.PlayerRow, G.PlayerCol)) return "";
  const int away = G.RoverCol < G.PlayerCol ? +1 : -1;
  const int col = G.PlayerCol + 2 * away;
  if (col < kFirstCol || col > kLastCol || col == cells::kShaftDoorLeftCol ||
      col == cells::kShaftDoorRightCol)
    return "";
  const int lift = LiftAt(G.PlayerRow, col);
  const bool floor = lift == 0 && MapCellIs(G.PlayerRow, col, cells::kEmpty);
  // A lift whose platform stands here takes the player off the floor altogether.
  const bool platform = cells::IsLift(lift) && PlatformRow(lift) == G.PlayerRow &&
                        lift != G.RoverLift && MapCellIs(G.PlayerRow, col, cells::kEmpty);
  if (floor || platform) {
    goal_ = "out of the Rover's way";
    return ArrowKey(away);
  }
  // Cornered: a box put down between the two is taken from the floor, at no charge.
  const int side = G.PlayerCol < kShaftCol ? -1 : +1;
  const int boxCol = G.PlayerCol + 2 * side;
  if (side == -away && MapCellIs(G.PlayerRow, boxCol, cells::kEmpty) &&
      LiftAt(G.PlayerRow, boxCol) == 0) {
    goal_ = "a box for the Rover";
    return "Down";
  }
  return "";
}

// Nothing but the charge has changed for kStuckSeconds (the player in one place, the same
// load, the same parts fitted and batteries left): whatever it waits for is not coming. Put
// the top box down where there is room, else take a step, and let the goals look afresh.
std::string Goals::GetUnstuck() {
  const double now = RoundSeconds();
  BreakCycles(now);
  char look[64];
  std::snprintf(look, sizeof look, "%d,%d,%d,%d,%d,%d", G.PlayerRow, G.PlayerCol, G.BoxesCarried,
                G.PartsFitted, G.BatteryRow, G.BatteryLeft);
  if (look != stillLook_ || now < stillSince_) {
    stillLook_ = look;
    stillSince_ = now;
    return "";
  }
  if (now - stillSince_ < kStuckSeconds) return "";
  stillSince_ = now;
  if (RoomForBox()) {
    goal_ = "stuck: put a box down";
    return "Down";
  }
  goal_ = "stuck: a step";
  for (int dir : {unstickDir_, -unstickDir_}) {
    if (MapCellIs(G.PlayerRow, G.PlayerCol + 2 * dir, cells::kEmpty)) {
      unstickDir_ = -dir;
      return ArrowKey(dir);
    }
  }
  return "";
}

// A cycle is a round of moves that comes back to where it began with nothing achieved (a
// box put down to free a hand and picked up again on the way, steps to and fro): the same
// place and load come to kCycleVisits times since the round last achieved anything (a part
// fitted, a battery taken, a box off the shelf, a repair). Then for kStuckSeconds no box is
// picked up on the way, which leaves the goals other ways to look at. Places on foot only:
// rides pass the cells of a shaft or a lift's column again and again.
void Goals::BreakCycles(double now) {
  constexpr int kCycleVisits = 5;
  int broken = 0;
  for (int machine = 1; machine <= cells::kElevator; ++machine) broken += Broken(machine);
  for (int part = 1; part <= 8; ++part) broken += G.PartStatus(part) == kBroke;
  char progress[64], visit[48];
  std::snprintf(progress, sizeof progress, "%d,%d,%d,%d,%d,%d", G.PartsFitted, G.BatteryRow,
                G.BatteryLeft, ShelfBoxes(), broken, G.RobotState);
  if (progress != progress_) {
    progress_ = progress;
    visits_.clear();
    noPickUp_ = false;
  }
  if (noPickUp_ && now >= noPickUpUntil_) noPickUp_ = false;
  std::snprintf(visit, sizeof visit, "%d,%d,%d,%s", G.PlayerRow, G.PlayerCol, G.BoxesCarried,
                G.BoxesCarried > 0 ? G.CarriedBox(G.BoxesCarried).c_str() : "");
  if (visit == lastVisit_ || G.PlayerCarState != kCarAway || LiftAt(G.PlayerRow, G.PlayerCol) != 0)
    return;
  lastVisit_ = visit;
  auto seen = std::find_if(visits_.begin(), visits_.end(),
                           [&](const auto& v) { return v.first == lastVisit_; });
  if (seen == visits_.end()) {
    visits_.emplace_back(lastVisit_, 1);
  } else if (++seen->second >= kCycleVisits) {
    visits_.clear();
    noPickUp_ = true;
    noPickUpUntil_ = now + kStuckSeconds;
  }
}

void Goals::LookAround(Look& look) {
  look.charge = G.BatteryCharge;
  look.full = G.BatteryFull;
  look.carried = G.BoxesCarried;
  look.top = look.carried > 0 ? G.CarriedBox(look.carried) : "";
  for (int i = 1; i <= look.carried; ++i)
    look.anyBroken = look.anyBroken || PartBroken(G.CarriedBox(i));

  // Stock-room safety: the room is entered only with its door open and the Rover neither in
  // it nor on its way there, and left only while the Rover cannot close the door in the
  // player's face (it does so when it bumps into the shelf).
  const std::string doorCell = MapText(cells::kStockDoor);
  look.doorOpen = doorCell == cells::kEmpty || doorCell == cells::kPlayer;
  look.inside = InStockRoom(G.PlayerRow, G.PlayerCol);
  look.roverInRoom = InStockRoom(G.RoverRow, G.RoverCol);
  const bool roverComing = (G.RoverRow == kTopRow && G.RoverCol < kShaftCol) ||
                           ((G.RoverCarState == kInCar || G.RoverCarState == kCarCalled) &&
                            G.ElevatorTarget == FloorOfRow(kTopRow)) ||
                           G.RoverLift == 1;
  look.access.enter = look.doorOpen && !look.roverInRoom && !roverComing;
  look.access.leave =
      look.doorOpen && !(look.roverInRoom && G.RoverCol <= cells::kShelfFront.col + 2 &&
                         G.RoverHeading == kStepLeft);
  look.access.boxes = !noPickUp_;
  look.search.Run(G.PlayerRow, G.PlayerCol, look.access);
  // The box lying nearest (by the search), but for those put down to reach a lower one and
  // those put down to clear the way to a battery, until a battery is taken.
  if (G.BatteryCharge > clearedAt_ + G.BatteryFull / 2) clearedAway_.clear();
  clearedAt_ = std::min(clearedAt_, G.BatteryCharge);
  const BoxSpot box =
      look.search.NearestBox((digFor_.empty() ? "" : parked_) + clearedAway_, false);
  look.boxRow = box.row, look.boxCol = box.col, look.standCol = box.standCol;
  look.boxBump = box.bump, look.boxDist = box.dist;

  // Above the ground floor the charge must never run out: keep enough to come down.
  if (G.PlayerRow < kGroundRow && look.charge < Reserve(G.PlayerRow) &&
      G.RobotState == kRobotIncomplete && !look.inside && CanCarryMore())
    goal_ = "battery";
}

void Goals::GoForBox(const Look& look, Plan& plan) {
  plan.row = look.boxRow, plan.col = look.standCol, plan.bump = look.boxBump;
  goal_ = "box " + std::string(1, MapText(look.boxRow, look.boxCol)[0]);
}

void Goals::GoRepair(Plan& plan, const char* goal, const char* choice) {
  plan.row = cells::kRepairFloor.row, plan.col = cells::kRepairFloor.col, plan.bump = +1;
  goal_ = goal;
  repairs_ = {choice};
}

bool Goals::LeaveStockRoom(Look& look, Plan& plan) {
  if (!look.inside) return false;
  if (MapText(cells::kStockDoor) == cells::kStockDoorShut && look.roverInRoom &&
      G.RoverCol < G.PlayerCol) {
    // Only the Rover opens the shut door, and it turns at the player between it and the
    // door: nobody gets out again.
    plan.key = GiveUp("shut in the stock room with the Rover");
  } else if (look.roverInRoom && G.RoverCol > G.PlayerCol) {
    goal_ = "wait in the stock room";
    plan.key = Wait(0.5);
  } else if (!look.roverInRoom && ShelfBoxes() > 0 && CanCarryMore() &&
             G.BoxesCarried < kHands - 1) {
    plan.row = kTopRow, plan.col = cells::kShelfFront.col, plan.bump = -1, goal_ = "shelf";
  } else if (!look.roverInRoom && look.boxRow != 0 && InStockRoom(look.boxRow, look.boxCol) &&
             CanCarryMore()) {
    GoForBox(look, plan);  // a box that fell into the stock room
  } else {
    plan.row = kTopRow, plan.col = cells::kStockDoor.col + 2, goal_ = "leave the stock room";
  }
  return true;
}

bool Goals::SwitchOn(Look& look, Plan& plan) {
  if (G.RobotState != kRobotComplete) return false;
  if (look.charge < look.full + 30 && G.FullBatteries < kHands) {
    plan.battery = true;
  } else {
    plan.row = SwitchRow(), plan.col = cells::kSwitchStandCol, plan.bump = +1, goal_ = "switch";
  }
  return true;
}

bool Goals::RepairParts(Look& look, Plan& plan) {
  if (look.carried == 0 || !look.anyBroken) return false;
  // The repair menu opens with more than a battery's worth; on the way only that counts.
  const int need = goal_ == "repair parts"
                       ? look.full + 5
                       : look.full + charge::PartRepair(look.full) * look.carried + 30;
  if (look.charge <= need) {
    plan.battery = true;
  } else {
    GoRepair(plan, "repair parts", "R");
  }
  return true;
}

// The carried box (its place in the stack, 1 the bottom) that fits at this floor's bench
// while the top one cannot be dealt with for now, with the charge for the fitting and the
// way down after it; 0 for none.
int Goals::LowerBoxThatFits(const Look& look) const {
  const int row = G.PlayerRow;
  if (look.carried < 2 || G.PlayerCarState != kCarAway || BenchStandCol(row) == 0 ||
      (cells::FittingRow(look.top) == row && !PartBroken(look.top)) ||
      look.charge <= charge::Fitting(look.full) + Reserve(row) + kFitMargin ||
      !TopBoxStuck(look.search, look.top, look.charge, look.full))
    return 0;
  for (int i = look.carried - 1; i >= 1; --i) {
    const std::string& box = G.CarriedBox(i);
    if (cells::FittingRow(box) == row && !PartBroken(box)) return i;
  }
  return 0;
}

// The bench fits only the top box. When one lower in the stack fits on this floor, the
// boxes above it go down on this floor out of the way to the bench, one by one; once it is
// fitted they are fetched back before anything else.
bool Goals::ReachLowerBox(Look& look, Plan& plan) {
  bool carried = false;
  for (int i = 1; i <= look.carried; ++i) carried = carried || G.CarriedBox(i) == digFor_;
  if (!carried) digFor_.clear();
  const int lower = LowerBoxThatFits(look);
  if (lower != 0 && (digFor_.empty() || digFor_ == G.CarriedBox(lower))) {
    const std::string key = PutTopBoxDown(look, plan, "down to reach a lower box", true);
    if (key.empty() && plan.row == 0) return false;  // nowhere to put it: fit as it comes
    digFor_ = G.CarriedBox(lower);
    if (key == "Down") parked_ += look.top;
    plan.key = key;
    return true;
  }
  // The box reached is fitted first.
  return digFor_.empty() && FetchParked(look, plan);
}

// The nearest box put down to reach a lower one, gone for while a hand is free; false when
// none is left lying on a floor (the list is then forgotten).
bool Goals::FetchParked(Look& look, Plan& plan) {
  if (parked_.empty()) return false;
  const BoxSpot box = look.search.NearestBox(parked_, true);
  if (box.row == 0 || box.dist >= kFar) {
    parked_.clear();
    return false;
  }
  if (!CanCarryMore()) return false;
  plan.row = box.row, plan.col = box.standCol, plan.bump = box.bump;
  goal_ = "box " + std::string(1, MapText(box.row, box.col)[0]) + " back";
  return true;
}

bool Goals::FitPart(Look& look, Plan& plan) {
  if (look.carried == 0) return false;
  // After the fitting there must be charge left to come down to the stock.
  const int row = cells::FittingRow(look.top);
  const int fitting = charge::Fitting(look.full);
  const int need =
      goal_.rfind("bench", 0) == 0 ? fitting + Reserve(row) : fitting + Reserve(row) + kFitMargin;
  // Fitting costs half a battery; keep a little over for the way.
  const int perBox = fitting + 15;
  if (look.charge <= need) {
    plan.battery = true;
  } else if (CanCarryMore() && look.carried < kHands - 1 && look.boxRow != 0 && look.boxDist < 6 &&
             look.charge > perBox * (look.carried + 1)) {
    GoForBox(look, plan);  // another box close by: take it along
  } else {
    plan.row = row, plan.col = BenchStandCol(row), plan.bump = +1, goal_ = "bench " + look.top;
  }
  return true;
}

bool Goals::SpendCharge(Look&, Plan& plan) {
  if (G.FullBatteries < kHands) return false;
  // Four batteries' worth leaves no hand free for a box: spend some.
  if (Broken(cells::kElevator)) {
    GoRepair(plan, "repair the car", "E");
    return true;
  }
  goal_ = "spend charge";
  for (int lift = 1; lift <= cells::kLiftCount; ++lift) {
    if (lift != G.PlayerLift && lift != G.RoverLift) {
      plan.key = LiftKey(lift);
      return true;
    }
  }
  return true;
}

// The car is repaired at the repair station on the top floor, where the Rover goes about and
// rides the car at the player's cost: only with two batteries' worth to spare after it.
// Before that a broken car still runs, dearer by the floor.
bool Goals::RepairCar(Look& look, Plan& plan) {
  if (!Broken(cells::kElevator) || look.charge <= charge::CarRepair(look.full) + 2 * look.full ||
      G.PartsFitted != 0)
    return false;
  GoRepair(plan, "repair the car", "E");
  return true;
}

bool Goals::FetchBattery(Look& look, Plan& plan) {
  // At the stock, take more than one, up to three (a hand left free for a box): every trip
  // to the stock costs time and charge (with the car broken much more), and the Rover
  // wastes the stock's batteries whenever it bumps into it.
  const bool stockUp = look.charge < 3 * look.full && Batteries() + G.BoxesCarried < kHands - 1;
  if (!(look.charge < look.full ||
        (goal_ == "battery" && look.charge < look.full + 50 && G.FullBatteries < 2) ||
        (goal_ == "battery" && stockUp) || (goal_ == "battery" && G.PlayerRow < kGroundRow)))
    return false;
  plan.battery = true;
  return true;
}

bool Goals::FetchBox(Look& look, Plan& plan) {
  if (look.boxRow == 0) return false;
  GoForBox(look, plan);
  return true;
}

bool Goals::FetchFromShelf(Look& look, Plan& plan) {
  if (ShelfBoxes() == 0) return false;
  plan.row = kTopRow, plan.col = cells::kShelfFront.col, plan.bump = -1, goal_ = "shelf";
  if (look.access.enter || (G.PlayerRow == kTopRow && G.PlayerCol < 33 && look.doorOpen &&
                            !look.roverInRoom && G.RoverRow != kTopRow))
    return true;
  // Wait out of the Rover's way for the door and the Rover to be right. The Rover leaves
  // the top floor only by the car: park the car there and wait east of the shaft, out of
  // the Rover's way, for it to ride off and leave the door open.
  goal_ = "wait for the stock room";
  plan.row = kTopRow, plan.col = cells::kShaftDoorRightCol + 2, plan.bump = 0;
  if (G.PlayerRow == plan.row && G.PlayerCol == plan.col) {
    if (!CarBusy() && G.ElevatorFloor != FloorOfRow(kTopRow) && G.RoverCarState == kCarAway &&
        G.RoverRow == kTopRow) {
      carCall_ = FloorOfRow(kTopRow);
      plan.key = DigitKey(carCall_);
    } else {
      plan.key = Wait(0.5);
    }
  } else if (look.search.Dist(plan.row, plan.col) >= kFar) {
    plan.key = Wait(0.5);
  }
  return true;
}

bool Goals::Idle(Look& look, Plan& plan) {
  // With a battery's worth or less the repair room's door stays shut: a box behind it is
  // reached with a battery more.
  if (look.charge <= look.full && G.RobotState == kRobotIncomplete && BoxLying()) {
    plan.battery = true;
    return true;
  }
  goal_ = "no box to be found";
  plan.key = Wait(0.5);
  return true;
}

// The way to a battery: the stock's rightmost cell still holding one, met on the ground
// floor from its right; with no hand free, a box put down first. A key to answer now, or "".
std::string Goals::PlanBatteryTrip(Look& look, Plan& plan) {
  constexpr int kLastStockCol = cells::kStockFirstCol + cells::kStockBatteriesPerRow - 2;
  for (int c = kLastStockCol; c >= cells::kStockFirstCol; c -= 2) {
    if (cells::IsStockCell(MapText(cells::kStockLastRow, c))) {
      plan.row = cells::kStockLastRow, plan.col = c + 2, plan.bump = -1;
      break;
    }
  }
  if (plan.bump == 0) return GiveUp("no battery left in the stock");
  // Four things carried and a battery needed: put the top box down first.
  if (!CanCarryMore()) return PutTopBoxDown(look, plan, "put a box down", false);
  goal_ = "battery";
  // The boxes on the way are taken along while that leaves a hand for the battery; else
  // a way round them, else boxes put down (out of the way) until the hands suffice.
  const int onTheWay = look.search.BoxesOnTheWay(plan.row, plan.col);
  if (look.search.Dist(plan.row, plan.col) >= kFar || HandsAfterABattery() + onTheWay <= kHands ||
      G.BoxesCarried == 0)
    return "";
  look.access.boxes = false;
  look.search.Run(G.PlayerRow, G.PlayerCol, look.access);
  if (look.search.Dist(plan.row, plan.col) < kFar) return "";
  look.access.boxes = !noPickUp_;
  look.search.Run(G.PlayerRow, G.PlayerCol, look.access);
  const std::string top = G.CarriedBox(G.BoxesCarried);
  const std::string key = PutTopBoxDown(look, plan, "put a box down to clear the way", false);
  if (key == "Down") clearedAway_ += top, clearedAt_ = G.BatteryCharge;
  return key;
}

// The top carried box put down where it blocks no way the round needs (`untilFitted`: on
// this floor, out of the way to its bench): beside the player (on the side away from the
// shaft), else at the nearest such place (made the plan's cell), else anywhere, a step aside
// first. `why` becomes the goal. A key to answer now, or "".
std::string Goals::PutTopBoxDown(Look& look, Plan& plan, const char* why, bool untilFitted) {
  goal_ = why;
  if (RoomForBox() && MayPark(untilFitted, G.PlayerRow, DropCol(G.PlayerCol))) return "Down";
  if (ParkingPlace(look, plan, untilFitted)) return "";
  if (untilFitted) return "";
  if (RoomForBox()) return "Down";
  if (MapCellIs(G.PlayerRow, G.PlayerCol + 2, cells::kEmpty)) return "Right";
  if (MapCellIs(G.PlayerRow, G.PlayerCol - 2, cells::kEmpty)) return "Left";
  return Wait(0.5);
}

// The nearest cell (by the search) where the top box can go down out of every way the
// round needs, made the plan's cell; false when there is none.
bool Goals::ParkingPlace(Look& look, Plan& plan, bool untilFitted) {
  double best = kFar;
  // Short of the charge for the way down it stays on its floor: rides cost charge.
  const bool thisFloor = untilFitted || look.charge < Reserve(G.PlayerRow);
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    if (thisFloor && r != G.PlayerRow) continue;
    for (int c = kFirstCol; c <= kLastCol; c += 2) {
      const int drop = DropCol(c);
      if (look.search.Dist(r, c) >= best ||
          (c >= cells::kShaftDoorLeftCol && c <= cells::kShaftDoorRightCol) || drop < kFirstCol ||
          drop > kLastCol || LiftAt(r, c) != 0 || LiftAt(r, drop) != 0 ||
          !MapCellIs(r, drop, cells::kEmpty) || !MayPark(untilFitted, r, drop) || InStockRoom(r, c))
        continue;
      best = look.search.Dist(r, c);
      plan.row = r, plan.col = c, plan.bump = 0;
    }
  }
  return best < kFar;
}

// Dodging the Rover: away from its floor for a while, to the nearest other floor. A key to
// answer now, or "".
std::string Goals::DodgeTheRover(Look& look, Plan& plan) {
  const double now = RoundSeconds();
  if (dodgeRow_ != 0 && now >= dodgeUntil_) dodgeRow_ = 0;
  if (dodgeRow_ == 0 || plan.row != dodgeRow_ || G.RobotState == kRobotOn) return "";
  double best = kFar;
  for (int r = kTopRow; r <= kGroundRow; r += 2) {
    if (r == dodgeRow_) continue;
    for (int c = kFirstCol; c <= kLastCol; c += 2) {
      if (look.search.Dist(r, c) < best && LiftAt(r, c) == 0 && MapCellIs(r, c, cells::kEmpty)) {
        best = look.search.Dist(r, c);
        plan.row = r, plan.col = c, plan.bump = 0;
      }
    }
  }
  goal_ += " (dodging the Rover)";
  if (G.PlayerRow != dodgeRow_ && G.PlayerCarState == kCarAway) return Wait(0.5);
  return "";
}

// No way to the plan's cell. A battery out of reach behind boxes the hands cannot take:
// work with what is carried first, fitting the top box or having the parts repaired (the
// plan then leads there). Boxes in the way with every hand holding a battery's worth: spend
// charge on a lift's ride to free one. Else perhaps the way is shut only for now (the
// Rover, a platform elsewhere): let the world move. "" when the plan leads somewhere now.
std::string Goals::NoWayThere(Look& look, Plan& plan) {
  if (!CanCarryMore() && Batteries() > 0 && Batteries() + G.BoxesCarried == kHands) {
    Search& s = look.search;
    look.access.anyHands = true;
    s.Run(G.PlayerRow, G.PlayerCol, look.access);
    look.access.anyHands = false;
    const bool wayWithAHand = s.Dist(plan.row, plan.col) < kFar;
    s.Run(G.PlayerRow, G.PlayerCol, look.access);
    for (int lift = 1; lift <= cells::kLiftCount && wayWithAHand; ++lift) {
      if (lift != G.PlayerLift && lift != G.RoverLift) {
        goal_ += " (spending charge for a free hand)";
        return LiftKey(lift);
      }
    }
  }
  // Every hand holding a box and no way on: a box put down out of the way frees a hand for
  // the boxes in the way.
  if (G.BoxesCarried == kHands && !plan.battery)
    return PutTopBoxDown(look, plan, "put a box down to free a hand", false);
  if (!plan.battery || look.carried == 0) return Wait(0.5);
  const bool repair = look.anyBroken && look.charge > look.full;
  const int row = repair ? cells::kRepairFloor.row : cells::FittingRow(look.top);
  if (!(repair || (!PartBroken(look.top) && look.charge > charge::Fitting(look.full))))
    return Wait(0.5);
  plan.row = row;
  plan.col = repair ? cells::kRepairFloor.col : BenchStandCol(row);
  plan.bump = +1;
  goal_ = repair ? "repair parts" : "bench " + look.top;
  if (repair) repairs_ = {"R"};
  return "";
}

// The first move of the shortest way to the plan's cell, as a key.
std::string Goals::GoThere(Look& look, Plan& plan) {
  Edge first{}, second{};
  bool hasSecond = false;
  if (!look.search.FirstMoves(plan.row, plan.col, first, second, hasSecond)) {
    if (std::string key = NoWayThere(look, plan); !key.empty()) return key;
    if (!look.search.FirstMoves(plan.row, plan.col, first, second, hasSecond)) return Wait(0.5);
  }
  // Carrying boxes on the top floor, the Rover's own, on the way to the car: call it now
  // rather than wait for it beside the shaft.
  if (first.move == Move::Walk && G.PlayerRow == kTopRow && look.carried > 0 && !CarBusy() &&
      !CarIdleAt(G.PlayerRow) && G.PlayerCarState == kCarAway && G.RoverCarState == kCarAway &&
      look.search.IntoCarOnTheWay(plan.row, plan.col, G.PlayerRow)) {
    carCall_ = FloorOfRow(G.PlayerRow);
    return DigitKey(carCall_);
  }
  switch (first.move) {
    case Move::Walk:
      // A step towards a Rover coming this way would meet it: let it pass or turn first.
      if (RoverComing(first.row, first.col) &&
          std::abs(first.col - G.RoverCol) < std::abs(G.PlayerCol - G.RoverCol))
        return Wait(0.3);
      return WalkKey(first.row, first.col, first.dir, hasSecond && second.move == Move::IntoCar);
    case Move::IntoLift:
    case Move::Drop:
      if (PlatformRow(first.lift) == first.row) return ArrowKey(first.dir);
      if (G.RoverLift == first.lift) return Wait(0.3);
      return LiftKey(first.lift);
    case Move::Ride:
      return LiftKey(first.lift);
    case Move::IntoCar:
      return IntoCarKey(look, first.row, first.col, first.dir);
    case Move::CarRide:
      if (G.RoverCarState == kCarInWay) return Wait(0.5);
      if (G.ElevatorTarget == FloorOfRow(first.row)) return Wait(0.2);
      return DigitKey(FloorOfRow(first.row));
  }
  return Wait(0.5);
}

// A step along a floor to (row, col), `dir` the arrow's; `thenIntoCar` when the next move
// goes into the car.
std::string Goals::WalkKey(int row, int col, int dir, bool thenIntoCar) {
  const std::string cell = MapText(row, col);
  if (cell == cells::kRover) {
    // The Rover in the way: it turns at the player and at whatever lies behind it, so
    // after a while leave the floor to it.
    if (++roverBlocks_ >= 8) {
      roverBlocks_ = 0;
      dodgeRow_ = G.PlayerRow;
      dodgeUntil_ = RoundSeconds() + 30;
    }
    return Wait(0.3);
  }
  const bool besideShaft = col == cells::kShaftDoorLeftCol || col == cells::kShaftDoorRightCol;
  if (besideShaft && CarBusy()) return Wait(0.2);
  if (besideShaft && thenIntoCar && !CarIdleAt(row)) {
    // Call the car from outside its way, unless the Rover blocks it.
    if (G.RoverCarState == kCarInWay || G.RoverCarState == kInCar) return Wait(0.5);
    carCall_ = FloorOfRow(row);
    return DigitKey(carCall_);
  }
  return ArrowKey(dir);
}

// A step into the car at (row, col), `dir` the arrow's.
std::string Goals::IntoCarKey(const Look& look, int row, int col, int dir) {
  if (MapCellIs(row, col, cells::kRover)) {
    // The Rover in the car, turning between the player and whatever lies beyond: after
    // a while step back to let it out.
    if (++roverBlocks_ >= 8 && MapCellIs(G.PlayerRow, G.PlayerCol - 2 * dir, cells::kEmpty)) {
      roverBlocks_ = 0;
      return ArrowKey(-dir);
    }
    return Wait(0.3);
  }
  if (CarIdleAt(row)) return ArrowKey(dir);
  // Beside the shaft without the car: step back out of its way.
  Moves moves;
  const int count = look.search.MovesFrom(G.PlayerRow, G.PlayerCol, look.access, moves);
  for (int k = 0; k < count; ++k) {
    const Edge& e = moves[static_cast<std::size_t>(k)];
    if (e.move == Move::Walk && e.dir == -dir && MapCellIs(e.row, e.col, cells::kEmpty))
      return ArrowKey(e.dir);
  }
  return Wait(0.5);
}

}  // namespace autopilot
