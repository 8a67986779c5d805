// Keyboard reading: one poll of the keyboard buffer turned into the four key values the game
// tests (text, code, upper-case character, digit).
#include <string>

#include "platform/KeyCodes.h"
#include "ui/Ui.h"

namespace {

constexpr int kNoKeyChar = 95;          // "_": what KeyChar holds after an empty poll
constexpr int kLastControlLetter = 26;  // Ctrl+Z; codes 1 to 26 are Ctrl+A to Ctrl+Z

}  // namespace

void ReadKey(std::string& KeyText, int& KeyCode, int& KeyChar, int& KeyDigit) {
  KeyText = PollKey();
  switch (KeyText.size()) {
    case 0:
      KeyDigit = 0;
      KeyCode = 0;
      KeyChar = kNoKeyChar;
      break;
    case 1:
      KeyCode = static_cast<unsigned char>(KeyText[0]);
      if (KeyCode >= '0' && KeyCode <= '9') KeyDigit = KeyCode - '0';
      // Control characters (Backspace, Tab, Enter) leave KeyChar as it was: a prompt that
      // polls in a loop relies on finding the 95 of the last empty poll there.
      if (KeyCode > kLastControlLetter) {
        KeyChar = KeyCode;
        if (KeyChar >= 'a' && KeyChar <= 'z') KeyChar -= 32;
      }
      break;
    case 2:
      // NUL + scan code: keep the scan-code character alone.
      KeyText = KeyText.substr(1, 1);
      KeyCode = keys::ExtendedCode(static_cast<unsigned char>(KeyText[0]));
      break;
    default:
      // Never delivered by the keyboard; everything but the text is left alone.
      break;
  }
}

void ReadLastKey(std::string& KeyText, int& KeyCode, int& KeyChar, int& KeyDigit) {
  std::string savedText;
  int savedCode = 0;
  int savedChar = 0;
  int savedDigit = 0;
  for (;;) {
    ReadKey(KeyText, KeyCode, KeyChar, KeyDigit);
    if (KeyCode == 0) break;
    savedText = KeyText;
    savedCode = KeyCode;
    savedChar = KeyChar;
    savedDigit = KeyDigit;
  }
  KeyText = savedText;
  KeyCode = savedCode;
  KeyChar = savedChar;
  KeyDigit = savedDigit;
}
