/*
 * Decides what a key press in the window does, returning an action for the host to carry out and
 * whether the key is also typed to the game. Help, mute and pause state live in the object and
 * change here, with the time supplied by the caller. KeyDown and KeyUp together tell a tap of F1
 * from a hold, so the host must pass on both.
 */
#include "hosts/WindowControls.h"

KeyRoute WindowControls::KeyDown(WindowKey key, bool alt, double nowSeconds) {
  switch (key) {
    case WindowKey::F1:
      if (help_ == Help::Latched) {  // F1 again takes it away
        help_ = Help::Off;
        return {WindowAction::Help, false};
      }
      // Tap or hold is known only at release, so the press time is kept for KeyUp.
      help_ = Help::Held;
      helpSince_ = nowSeconds;
      return {WindowAction::Help, false};
    case WindowKey::F2:
      muted_ = !muted_;
      return {WindowAction::Mute, false};
    case WindowKey::F11:
      return {WindowAction::Fullscreen, false};
    case WindowKey::F12:
      return {WindowAction::Screenshot, false};
    case WindowKey::Pause:
      // Pause again resumes, whichever way the pause came.
      if (Paused()) {
        keyPaused_ = focusPaused_ = false;
      } else {
        keyPaused_ = true;
      }
      return {WindowAction::Pause, false};
    case WindowKey::Enter:
      if (alt) return {WindowAction::Fullscreen, false};
      break;
    case WindowKey::Other:
      break;
  }
  // A game key: it first takes away help left up, and it is not typed while the game stands.
  if (help_ != Help::Off) {
    // The key that dismisses help is swallowed, even while F1 is still down; the later F1 release
    // then finds help off and does nothing.
    help_ = Help::Off;
    return {WindowAction::Help, false};
  }
  return {WindowAction::None, !Paused()};
}

WindowAction WindowControls::KeyUp(WindowKey key, double nowSeconds) {
  if (key != WindowKey::F1 || help_ != Help::Held) return WindowAction::None;
  // A long hold hides help on release. A shorter tap latches it, and since it stays on screen
  // there is no action to report.
  if (nowSeconds - helpSince_ >= kHelpHoldSeconds) {
    help_ = Help::Off;
    return WindowAction::Help;
  }
  help_ = Help::Latched;
  return WindowAction::None;
}

const std::vector<std::string>& HelpLines() {
  static const std::vector<std::string> lines = {
      "BotLab controls",
      "",
      "Left / Right    walk; walk into a box, the shelf, the",
      "                stock, the workbench, the repair station",
      "                or the switch to use it",
      "Up              take the box offered",
      "Down            put the top carried box down",
      "0 - 9           call the elevator to that floor",
      "A - I           move lift A - I one storey",
      "Tab, Shift+Tab  the Rover faster, slower",
      "Esc             give up the round",
      "Y, N, Enter     answer a question",
      "",
      "F1              this help (held, or until a key)",
      "F2              sound off / on",
      "F11, Alt+Enter  full screen",
      "F12             save a screenshot",
      "Pause           pause / resume",
  };
  return lines;
}
