// The window's own keys: they act on the window and never reach the game's keyboard buffer;
// game keys do, except while the game is paused or when they only take the help away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/HostKeys.h"
#include "hosts/PausableClock.h"
#include "hosts/window/WindowControls.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "support/Headless.h"

namespace {

class WindowControlsTest : public HeadlessTest {};

// A key press as the window takes it: routed, and typed through the one way in when it is the
// game's.
KeyRoute RouteKey(WindowControls& controls, WindowKey key, bool alt, const std::string& keystroke,
                  double now) {
  static HostKeys keys;
  const KeyRoute route = controls.KeyDown(key, alt, now);
  if (route.toGame) keys.Type(keystroke);
  return route;
}

struct Press {
  WindowKey key;
  bool alt;
  std::string keystroke;  // what the key would type into the PC's buffer
};

const std::string kF1 = std::string(1, '\0') + ";";  // the PC's F1 and F2 keystrokes
const std::string kF2 = std::string(1, '\0') + "<";

TEST_F(WindowControlsTest, WindowKeysNeverReachTheKeyboardBuffer) {
  const std::vector<std::pair<Press, WindowAction>> cases = {
      {{WindowKey::F2, false, kF2}, WindowAction::Mute},
      {{WindowKey::F2, true, kF2}, WindowAction::Mute},
      {{WindowKey::F11, false, ""}, WindowAction::Fullscreen},
      {{WindowKey::F12, false, ""}, WindowAction::Screenshot},
      {{WindowKey::Enter, true, "\r"}, WindowAction::Fullscreen},
      {{WindowKey::Pause, false, ""}, WindowAction::Pause},
      {{WindowKey::Pause, false, ""}, WindowAction::Pause},  // and back
      {{WindowKey::F1, false, kF1}, WindowAction::Help},
      {{WindowKey::F1, false, kF1}, WindowAction::Help},  // again: takes it away
      {{WindowKey::Quit, false, ""}, WindowAction::AskQuit},
      {{WindowKey::Quit, false, ""}, WindowAction::AskQuit},  // again: takes it away
  };
  WindowControls controls;
  double now = 100;
  for (const auto& [press, action] : cases) {
    SCOPED_TRACE(static_cast<int>(press.key));
    ClearKeyboardBuffer();
    const KeyRoute route = RouteKey(controls, press.key, press.alt, press.keystroke, now);
    EXPECT_EQ(route.action, action);
    EXPECT_FALSE(route.toGame);
    EXPECT_TRUE(KeyboardBufferEmpty());
    EXPECT_EQ(PollKey(), "");
    controls.KeyUp(press.key, now += 0.1);
  }
  EXPECT_FALSE(controls.Paused());
  EXPECT_FALSE(controls.HelpShown());
  EXPECT_FALSE(controls.QuitAsked());
}

TEST_F(WindowControlsTest, GameKeysArriveUnlessPausedOrDismissingHelp) {
  WindowControls controls;
  ClearKeyboardBuffer();
  // Plain Enter and an arrow are the game's.
  EXPECT_TRUE(RouteKey(controls, WindowKey::Enter, false, "\r", 1).toGame);
  EXPECT_TRUE(RouteKey(controls, WindowKey::Other, false, std::string(1, '\0') + "M", 1).toGame);
  EXPECT_EQ(PollKey(), "\r");
  EXPECT_EQ(PollKey(), std::string(1, '\0') + "M");

  // Paused by the key or by losing the focus: nothing is typed; focus back resumes.
  RouteKey(controls, WindowKey::Pause, false, "", 2);
  EXPECT_FALSE(RouteKey(controls, WindowKey::Other, false, "a", 2).toGame);
  controls.KeyUp(WindowKey::Pause, 2);
  RouteKey(controls, WindowKey::Pause, false, "", 3);
  controls.FocusLost();
  EXPECT_TRUE(controls.Paused());
  EXPECT_FALSE(RouteKey(controls, WindowKey::Other, false, "b", 3).toGame);
  controls.FocusGained();
  EXPECT_FALSE(controls.Paused());
  EXPECT_TRUE(KeyboardBufferEmpty());

  // A tap of F1 leaves the help up; the next key only takes it away; the one after is typed.
  RouteKey(controls, WindowKey::F1, false, kF1, 4);
  EXPECT_EQ(controls.KeyUp(WindowKey::F1, 4.1), WindowAction::None);
  EXPECT_TRUE(controls.HelpShown());
  EXPECT_EQ(RouteKey(controls, WindowKey::Other, false, "y", 5).action, WindowAction::Help);
  EXPECT_FALSE(controls.HelpShown());
  EXPECT_TRUE(KeyboardBufferEmpty());
  EXPECT_TRUE(RouteKey(controls, WindowKey::Other, false, "y", 6).toGame);
  EXPECT_EQ(PollKey(), "y");

  // F1 held goes with its release.
  RouteKey(controls, WindowKey::F1, false, kF1, 7);
  EXPECT_EQ(controls.KeyUp(WindowKey::F1, 7 + WindowControls::kHelpHoldSeconds),
            WindowAction::Help);
  EXPECT_FALSE(controls.HelpShown());
}

TEST_F(WindowControlsTest, APauseThePlayerAskedForOutlastsTheFocus) {
  WindowControls controls;
  // Pause, another window takes the focus, it comes back: still paused.
  RouteKey(controls, WindowKey::Pause, false, "", 1);
  controls.FocusLost();
  controls.FocusGained();
  EXPECT_TRUE(controls.Paused());
  EXPECT_TRUE(controls.PauseShown());
  RouteKey(controls, WindowKey::Pause, false, "", 2);
  EXPECT_FALSE(controls.Paused());
  // A pause of the focus alone ends with the focus.
  controls.FocusLost();
  EXPECT_TRUE(controls.PauseShown());
  controls.FocusGained();
  EXPECT_FALSE(controls.Paused());
  // Pause pressed while paused by the focus ends that pause too.
  controls.FocusLost();
  RouteKey(controls, WindowKey::Pause, false, "", 3);
  EXPECT_FALSE(controls.Paused());
}

// The pause box says what ends the pause it shows: the focus's alone ends with a click that
// gives the window its focus back; the player's own (with the focus gone too or not) with
// P or Pause.
TEST_F(WindowControlsTest, ThePauseBoxSaysWhatEndsThePause) {
  const auto says = [](const WindowControls& c, const std::string& what) {
    const std::vector<std::string> lines = PausedLines(c.PauseEndsWithFocus());
    return lines.back().find(what) != std::string::npos;
  };
  WindowControls controls;
  controls.FocusLost();
  EXPECT_TRUE(controls.PauseEndsWithFocus());
  EXPECT_TRUE(says(controls, "click"));
  controls.FocusGained();
  RouteKey(controls, WindowKey::Pause, false, "", 1);
  EXPECT_FALSE(controls.PauseEndsWithFocus());
  EXPECT_TRUE(says(controls, "press P or Pause"));
  controls.FocusLost();  // a click alone would not end this one
  EXPECT_FALSE(controls.PauseEndsWithFocus());
  EXPECT_TRUE(says(controls, "press P or Pause"));
}

TEST_F(WindowControlsTest, HelpAndTheQuitQuestionStopTheClock) {
  WindowControls controls;
  RouteKey(controls, WindowKey::F1, false, kF1, 1);
  EXPECT_TRUE(controls.Paused());
  EXPECT_FALSE(controls.PauseShown());  // the help shows, not the pause box
  controls.KeyUp(WindowKey::F1, 1.1);   // a tap: it stays, and so does the pause
  EXPECT_TRUE(controls.Paused());
  RouteKey(controls, WindowKey::Other, false, "x", 2);
  EXPECT_FALSE(controls.Paused());

  // The quit key over the help: the question replaces it.
  RouteKey(controls, WindowKey::F1, false, kF1, 3);
  EXPECT_EQ(RouteKey(controls, WindowKey::Quit, false, "", 3).action, WindowAction::AskQuit);
  EXPECT_TRUE(controls.QuitAsked());
  EXPECT_FALSE(controls.HelpShown());
  EXPECT_TRUE(controls.Paused());
}

TEST_F(WindowControlsTest, OnlyYesQuits) {
  struct QuitCase {
    WindowKey answer;
    std::string keystroke;
    WindowAction action;
  };
  const std::vector<QuitCase> cases = {
      {WindowKey::Yes, "y", WindowAction::Quit},
      {WindowKey::Yes, "Y", WindowAction::Quit},
      {WindowKey::Other, "n", WindowAction::AskQuit},
      {WindowKey::Enter, "\r", WindowAction::AskQuit},  // the default is no
      {WindowKey::Other, "\x1b", WindowAction::AskQuit},
      {WindowKey::Quit, "", WindowAction::AskQuit},  // the quit key again
      {WindowKey::Pause, "", WindowAction::AskQuit},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.keystroke);
    WindowControls controls;
    ClearKeyboardBuffer();
    EXPECT_EQ(RouteKey(controls, WindowKey::Quit, false, "", 1).action, WindowAction::AskQuit);
    const KeyRoute route = RouteKey(controls, c.answer, false, c.keystroke, 2);
    EXPECT_EQ(route.action, c.action);
    EXPECT_FALSE(route.toGame);
    EXPECT_TRUE(KeyboardBufferEmpty());  // the answer never reaches the game
    EXPECT_FALSE(controls.QuitAsked());
    EXPECT_FALSE(controls.Paused());
  }
  // Without the question, Y is the game's.
  WindowControls controls;
  EXPECT_TRUE(RouteKey(controls, WindowKey::Yes, false, "y", 3).toGame);
  EXPECT_EQ(PollKey(), "y");
}

TEST(PausableClockTest, StandsStillWhilePaused) {
  PausableClock clock(36000);
  EXPECT_DOUBLE_EQ(clock.Now(0), 36000);
  EXPECT_DOUBLE_EQ(clock.Now(2.5), 36002.5);
  clock.Pause(3);
  for (const double real : {3.0, 3.5, 60.0, 3600.0}) EXPECT_DOUBLE_EQ(clock.Now(real), 36003);
  clock.Pause(10);  // a second pause changes nothing
  EXPECT_DOUBLE_EQ(clock.Now(20), 36003);
  clock.Resume(20);
  EXPECT_DOUBLE_EQ(clock.Now(20), 36003);  // no jump on resuming
  EXPECT_DOUBLE_EQ(clock.Now(21), 36004);
  clock.Resume(30);  // resuming a running clock changes nothing
  EXPECT_DOUBLE_EQ(clock.Now(31), 36014);
  clock.Pause(31);
  clock.Resume(41);
  EXPECT_DOUBLE_EQ(clock.Now(42), 36015);  // pauses add up
}

}  // namespace
