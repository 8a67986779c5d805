// The keys and window events the window keeps for itself: pause, mute, full screen, the
// screenshot, the help overlay and the quit question. None of them ever reaches the game's keyboard
// buffer, and none draws into the game's screen; the host draws what they show over the presented
// frame.
#pragma once

#include <string>
#include <vector>

// A key as the window sees it, before it becomes a keystroke of the PC.
// Quit is Ctrl+Q or F10; Pause the Pause key or P (no key of the game); Yes the Y key, which
// answers the quit question and is otherwise the game's.
enum class WindowKey { F1, F2, F11, F12, Pause, Enter, Quit, Yes, Other };

enum class WindowAction {
  None,        // nothing for the window to do
  Fullscreen,  // toggle full screen (F11, Alt+Enter)
  Screenshot,  // save the current frame (F12)
  Mute,        // the sound switch was pressed (F2)
  Pause,       // the game was paused or resumed; see Paused()
  Help,        // the help overlay appeared or went; see HelpShown()
  AskQuit,     // the quit question appeared or went; see QuitAsked()
  Quit,        // the player answered yes: end the program as closing the window does
};

struct KeyRoute {
  WindowAction action = WindowAction::None;
  bool toGame = false;  // whether the key's keystroke goes into the keyboard buffer
};

class WindowControls {
 public:
  // Help held down at least this long goes when the key is released; a shorter press leaves
  // it up until the next key.
  static constexpr double kHelpHoldSeconds = 0.4;

  // A key went down (not a repeat of the operating system) at `nowSeconds`: where it goes.
  // A window key is acted on by the caller; a game key's keystroke is the caller's to type
  // (HostKeys::Type), unless the game is paused or the key only took the help away.
  KeyRoute KeyDown(WindowKey key, bool alt, double nowSeconds);
  // Returns WindowAction::Help when the release took the help overlay away.
  WindowAction KeyUp(WindowKey key, double nowSeconds);
  // Losing the focus or being minimised pauses; getting it back ends that pause only: a
  // pause the player asked for lasts until the player ends it.
  void FocusLost() { focusPaused_ = true; }
  void FocusGained() { focusPaused_ = false; }

  // Whether the game's clock stands still: paused, or the help or the quit question is up.
  bool Paused() const { return focusPaused_ || keyPaused_ || HelpShown() || quitAsked_; }
  // Whether the pause overlay is wanted (a pause by the key or by the focus).
  bool PauseShown() const { return focusPaused_ || keyPaused_; }
  // Whether the pause ends with the focus: the window lost it, and the player's own pause
  // is not on too.
  bool PauseEndsWithFocus() const { return focusPaused_ && !keyPaused_; }
  bool QuitAsked() const { return quitAsked_; }
  bool HelpShown() const { return help_ != Help::Off; }

 private:
  enum class Help { Off, Held, Latched };
  bool focusPaused_ = false;
  bool keyPaused_ = false;
  bool quitAsked_ = false;
  Help help_ = Help::Off;
  double helpSince_ = 0;
};

// The quit question's overlay.
const std::vector<std::string>& QuitLines();
// The lines of the pause box, which say how that pause ends: with a click that gives the
// window its focus back (`endsWithFocus`), else with P or Pause.
std::vector<std::string> PausedLines(bool endsWithFocus);
// The note the window shows for a while after F12: the folder (home written "~", cut at its
// front to fit the narrowest note) on one line and the file's own name on the next; or, when
// `refusal` is not empty, why it was not saved.
std::string ScreenshotNote(const std::string& name, const std::string& folder,
                           const std::string& home, const std::string& refusal);
