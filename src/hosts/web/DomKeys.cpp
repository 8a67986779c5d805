#include "hosts/web/DomKeys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/Cp437.h"

namespace {

constexpr std::array<std::pair<std::string_view, HostKey>, 39> kCodes = {{
    {"Enter", HostKey::Enter},
    {"NumpadEnter", HostKey::KeypadEnter},
    {"Escape", HostKey::Escape},
    {"Tab", HostKey::Tab},
    {"Backspace", HostKey::Backspace},
    {"ArrowUp", HostKey::Up},
    {"ArrowDown", HostKey::Down},
    {"ArrowLeft", HostKey::Left},
    {"ArrowRight", HostKey::Right},
    {"Home", HostKey::Home},
    {"End", HostKey::End},
    {"PageUp", HostKey::PageUp},
    {"PageDown", HostKey::PageDown},
    {"Insert", HostKey::Insert},
    {"Delete", HostKey::Delete},
    {"F1", HostKey::F1},
    {"F2", HostKey::F2},
    {"F3", HostKey::F3},
    {"F4", HostKey::F4},
    {"F5", HostKey::F5},
    {"F6", HostKey::F6},
    {"F7", HostKey::F7},
    {"F8", HostKey::F8},
    {"F9", HostKey::F9},
    {"F10", HostKey::F10},
    {"Numpad0", HostKey::Keypad0},
    {"Numpad1", HostKey::Keypad1},
    {"Numpad2", HostKey::Keypad2},
    {"Numpad3", HostKey::Keypad3},
    {"Numpad4", HostKey::Keypad4},
    {"Numpad5", HostKey::Keypad5},
    {"Numpad6", HostKey::Keypad6},
    {"Numpad7", HostKey::Keypad7},
    {"Numpad8", HostKey::Keypad8},
    {"Numpad9", HostKey::Keypad9},
    {"NumpadDecimal", HostKey::KeypadPeriod},
}};

// The one character `key` names, or 0 when it names a key ("Shift", "Home") or is no text.
char32_t OneCharacter(std::string_view key) {
  const std::string text(key);
  std::size_t i = 0;
  char32_t cp = 0;
  if (!NextUtf8(text, i, cp) || i != text.size()) return 0;
  return cp;
}

// The letter or digit printed on the key's place on a US keyboard, where the layout types
// something there that the game cannot read as that key: a letter of another alphabet
// (Cyrillic, Greek) on a letter key, or AZERTY's "&" or "é" on the unshifted digit row (the
// game calls the car by the digits and runs the lifts by the letters, whatever the layout).
// 0 when the layout's own character stands.
char32_t PhysicalCharacter(const DomKey& dom, char32_t typed) {
  const std::string_view code = dom.code;
  if (code.size() != 4 && code.size() != 6) return 0;
  const char last = code.back();
  if (code.size() == 4 && code.substr(0, 3) == "Key" && last >= 'A' && last <= 'Z') {
    if (typed < 0x80) return 0;  // a letter or a sign of this layout's own
    return static_cast<char32_t>(last - 'A' + 'a');
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && last >= '0' && last <= '9') {
    if (dom.shift || (typed >= U'0' && typed <= U'9')) return 0;
    return static_cast<char32_t>(last);
  }
  return 0;
}

}  // namespace

KeyPress DomKeyPress(const DomKey& dom) {
  KeyPress press;
  press.shift = dom.shift;
  press.ctrl = dom.ctrl;
  const char32_t typed = OneCharacter(dom.key);
  for (const auto& [code, hostKey] : kCodes) {
    if (code == dom.code) press.key = hostKey;
  }
  if (press.key >= HostKey::Keypad0 && press.key <= HostKey::KeypadPeriod) {
    // The browser tells Num Lock by what the key means: "7" with it, "Home" without.
    press.numLock = typed != 0;
    return press;
  }
  if (press.key != HostKey::None || typed == 0 || dom.alt || dom.meta) return press;
  if (const char32_t physical = PhysicalCharacter(dom, typed); physical != 0) {
    press.key = physical >= U'0' && physical <= U'9' ? HostKey::Text : HostKey::Letter;
    press.character = physical;
    return press;
  }
  if ((typed >= U'a' && typed <= U'z') || (typed >= U'A' && typed <= U'Z')) {
    // A capital without Shift (or a small letter with it) means Caps Lock is on.
    const bool capital = typed <= U'Z';
    press.key = HostKey::Letter;
    press.character = capital ? typed - U'A' + U'a' : typed;
    press.capsLock = capital != dom.shift;
  } else {
    press.key = HostKey::Text;
    press.character = typed;
  }
  return press;
}
