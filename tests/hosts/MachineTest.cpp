// The machine a run is set up on: how Run reports each way a program can end, and what a
// run started afresh finds.
#include <gtest/gtest.h>

#include <string>

#include "hosts/Machine.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "support/Headless.h"

namespace {

int gErrNum = 0;

// Programs that end each way, every one with the error policy installed at the time.
int EndsThroughTheEndPath() {
  InstallErrorPolicy(&gErrNum);
  return 0;
}
int EndsWithAnError() {
  InstallErrorPolicy(&gErrNum);
  return 1;
}
int StoppedByTheClock() {
  InstallErrorPolicy(&gErrNum);
  throw RunStopped(RunStopped::Why::TimeUp);
}
int StoppedByTheWindow() {
  InstallErrorPolicy(&gErrNum);
  throw RunStopped(RunStopped::Why::WindowClosed);
}

struct EndingCase {
  const char* what;
  int (*program)();
  Machine::Ending expected;
  bool policyLeft;  // whether the program's own policy is still installed afterwards
};

class MachineTest : public HeadlessTest {};

TEST_F(MachineTest, RunSaysHowTheProgramEnded) {
  const EndingCase cases[] = {
      {"end path", EndsThroughTheEndPath, {0, EndedBy::EndProgram}, true},
      {"error", EndsWithAnError, {1, EndedBy::Error}, true},
      {"time up", StoppedByTheClock, {0, EndedBy::Until}, false},
      {"window closed", StoppedByTheWindow, {0, EndedBy::WindowClosed}, false},
  };
  for (const auto& c : cases) {
    gErrNum = 0;
    EXPECT_EQ(machine().Run(c.program), c.expected) << c.what;
    // A stop in the middle of anything takes the policy of that moment with it.
    SetPixel(-1, -1, 1);
    EXPECT_EQ(gErrNum != 0, c.policyLeft) << c.what;
    RemoveErrorPolicy();
  }
}

TEST_F(MachineTest, ARunStartedAfreshFindsAnEmptyBufferNoPolicyAndSeedZero) {
  SeedRandom(0);
  const double first = Rnd();
  PushKeystroke("x");
  gErrNum = 0;
  InstallErrorPolicy(&gErrNum);
  static_cast<void>(Rnd());

  ResetMachineRun();
  EXPECT_TRUE(KeyboardBufferEmpty());
  SetPixel(-1, -1, 1);
  EXPECT_EQ(gErrNum, 0);
  EXPECT_EQ(Rnd(), first);
}

}  // namespace
