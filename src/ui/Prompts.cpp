// The yes/no prompt, the flashing message and the row blanker, all on the character cursor.
#include <string>

#include "platform/KeyCodes.h"
#include "sound/Sound.h"
#include "ui/Colours.h"
#include "ui/Ui.h"

namespace {

constexpr int kCharNo = 78;   // "N"
constexpr int kCharYes = 89;  // "Y"

constexpr int kFlashShowings = 4;
constexpr int kFlashBlankColour = 10;
constexpr int kFlashForeground = kYellow;
constexpr int kFlashBackground = kMagenta;

}  // namespace

void AskYesNo(std::string& Answer, int& KeyChar, int& KeyCode) {
  // The capital letter marks the default; the caller decides what the default means.
  PrintText(Answer == "N" ? " (y/N)?   " : " (Y/n)?   ");
  // Onto the second of the three trailing blanks, where the answer is echoed.
  MoveCursor(CursorRow(), CursorColumn() - 2, 1);
  int digit = 0;
  for (;;) {
    ReadKey(Answer, KeyCode, KeyChar, digit);
    if (KeyChar == kCharNo || KeyChar == kCharYes || KeyCode == keys::kEnter ||
        KeyCode == keys::kEsc) {
      break;
    }
    // Rest until the next tick or key; a key that was ignored is followed by another look
    // straight away, in case more are waiting.
    if (KeyCode == 0) WaitForTickOrKey();
  }
  // After Enter this is whatever the polls left in KeyChar ("_" after an empty poll).
  Answer = std::string(1, static_cast<char>(KeyChar));
  if (KeyCode > keys::kEsc) PrintText(Answer);
}

void FlashMessage(int& Width, std::string& Text, int Row, int& KeyChar, float SoundLevel) {
  if (Width == 0) Width = 80;
  const int room = Width > 2 ? Width - 2 : 0;
  if (static_cast<int>(Text.size()) > room) Text.resize(static_cast<std::size_t>(room));

  const int row = CursorRow();
  const int col = CursorColumn();
  MoveCursor(Row, 1, 0);
  ClearToColumn(Width, kFlashBlankColour);
  PlayWarning(SoundLevel);

  std::string keyText;
  int keyCode = 0;
  int keyDigit = 0;
  int showings = 0;
  do {
    SetColour(kFlashForeground, kFlashBackground);
    const double centre = (Width - static_cast<int>(Text.size())) / 2.0;
    MoveCursor(Row, static_cast<int>(RoundHalfEven(centre)), 0);
    PrintText(" " + Text + " ");
    ReadKey(keyText, keyCode, KeyChar, keyDigit);
    ++showings;
    if (keyCode == 0 && showings < kFlashShowings) {
      WaitSeconds(ToDecimal(0.75));
      MoveCursor(Row, 1);
      ClearToColumn(Width, kFlashBlankColour);
      WaitSeconds(ToDecimal(0.1));
    }
  } while (keyCode == 0 && showings < kFlashShowings);

  MoveCursor(row, col, 0);
}

void ClearToColumn(int LastColumn, double Colour) {
  const int row = CursorRow();
  const int col = CursorColumn();
  if (LastColumn > col) {
    // Foreground only: the blanks take the background colour already in force.
    SetColour(static_cast<int>(RoundHalfEven(Colour)));
    PrintText(std::string(static_cast<std::size_t>(LastColumn - col + 1), ' '));
  }
  MoveCursor(row, col);
}
