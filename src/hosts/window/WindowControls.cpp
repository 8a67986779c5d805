#include "hosts/window/WindowControls.h"

#include "hosts/window/Overlay.h"
#include "platform/Cp437.h"

KeyRoute WindowControls::KeyDown(WindowKey key, bool alt, double nowSeconds) {
  // The quit question takes the next key: Y ends the program, any other key (N, Enter, Esc,
  // the quit key again) takes the question away. Neither reaches the game.
  if (quitAsked_) {
    quitAsked_ = false;
    return {key == WindowKey::Yes ? WindowAction::Quit : WindowAction::AskQuit, false};
  }
  switch (key) {
    case WindowKey::F1:
      if (help_ == Help::Latched) {  // F1 again takes it away
        help_ = Help::Off;
        return {WindowAction::Help, false};
      }
      help_ = Help::Held;
      helpSince_ = nowSeconds;
      return {WindowAction::Help, false};
    case WindowKey::F2:
      return {WindowAction::Mute, false};
    case WindowKey::F11:
      return {WindowAction::Fullscreen, false};
    case WindowKey::F12:
      return {WindowAction::Screenshot, false};
    case WindowKey::Pause:
      // Pause again resumes, whichever way the pause came.
      if (PauseShown()) {
        keyPaused_ = focusPaused_ = false;
      } else {
        keyPaused_ = true;
      }
      return {WindowAction::Pause, false};
    case WindowKey::Quit:
      help_ = Help::Off;
      quitAsked_ = true;
      return {WindowAction::AskQuit, false};
    case WindowKey::Enter:
      if (alt) return {WindowAction::Fullscreen, false};
      break;
    case WindowKey::Yes:
    case WindowKey::Other:
      break;
  }
  // A game key: it first takes away help left up, and it is not typed while the game stands.
  if (help_ != Help::Off) {
    help_ = Help::Off;
    return {WindowAction::Help, false};
  }
  return {WindowAction::None, !Paused()};
}

WindowAction WindowControls::KeyUp(WindowKey key, double nowSeconds) {
  if (key != WindowKey::F1 || help_ != Help::Held) return WindowAction::None;
  if (nowSeconds - helpSince_ >= kHelpHoldSeconds) {
    help_ = Help::Off;
    return WindowAction::Help;
  }
  help_ = Help::Latched;
  return WindowAction::None;
}

const std::vector<std::string>& QuitLines() {
  static const std::vector<std::string> lines = {"Quit BotLab? (y/N)"};
  return lines;
}

std::vector<std::string> PausedLines(bool endsWithFocus) {
  if (endsWithFocus) return {"Paused", "", "click in the window to go on"};
  return {"Paused", "", "press P or Pause to go on"};
}

std::string ScreenshotNote(const std::string& name, const std::string& folder,
                           const std::string& home, const std::string& refusal) {
  if (!refusal.empty()) return "No screenshot: " + refusal;
  std::string shown = folder;
  if (!home.empty() && home != "/" && shown.rfind(home, 0) == 0 &&
      (shown.size() == home.size() || shown[home.size()] == '/')) {
    shown = "~" + shown.substr(home.size());
  }
  const std::string lead = "Saved in ";
  // The play display's note area is the narrowest.
  const std::size_t room =
      static_cast<std::size_t>(overlay::NoteChars(overlay::NoteAreaFor(Display::Play))) -
      lead.size();
  if (Utf8ToCp437(shown).size() > room) {
    // Cut at the front, whole characters only.
    std::size_t from = shown.size();
    std::size_t kept = 0;
    while (from > 0 && kept < room - 3) {
      --from;
      if ((static_cast<unsigned char>(shown[from]) & 0xC0) != 0x80) ++kept;
    }
    shown = "..." + shown.substr(from);
  }
  return lead + shown + "\n" + name;
}
