/*
 * Turns SDL's account of a key going down into a KeyPress: modifier bits become flags, the
 * physical key is looked up in a table, and a key still at None after that is tried as a letter.
 * No state is kept between calls.
 */
#include "hosts/sdl/SdlKeys.h"

#include <array>
#include <utility>

namespace {

// Matched by scancode, the key's position, so the keyboard layout does not move these keys. Keypad
// digits map the same with Num Lock on or off; that state travels separately in the KeyPress.
constexpr std::array<std::pair<SDL_Scancode, HostKey>, 39> kScancodes = {{
    {SDL_SCANCODE_RETURN, HostKey::Enter},
    {SDL_SCANCODE_KP_ENTER, HostKey::KeypadEnter},
    {SDL_SCANCODE_ESCAPE, HostKey::Escape},
    {SDL_SCANCODE_TAB, HostKey::Tab},
    {SDL_SCANCODE_BACKSPACE, HostKey::Backspace},
    {SDL_SCANCODE_UP, HostKey::Up},
    {SDL_SCANCODE_DOWN, HostKey::Down},
    {SDL_SCANCODE_LEFT, HostKey::Left},
    {SDL_SCANCODE_RIGHT, HostKey::Right},
    {SDL_SCANCODE_HOME, HostKey::Home},
    {SDL_SCANCODE_END, HostKey::End},
    {SDL_SCANCODE_PAGEUP, HostKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, HostKey::PageDown},
    {SDL_SCANCODE_INSERT, HostKey::Insert},
    {SDL_SCANCODE_DELETE, HostKey::Delete},
    {SDL_SCANCODE_F1, HostKey::F1},
    {SDL_SCANCODE_F2, HostKey::F2},
    {SDL_SCANCODE_F3, HostKey::F3},
    {SDL_SCANCODE_F4, HostKey::F4},
    {SDL_SCANCODE_F5, HostKey::F5},
    {SDL_SCANCODE_F6, HostKey::F6},
    {SDL_SCANCODE_F7, HostKey::F7},
    {SDL_SCANCODE_F8, HostKey::F8},
    {SDL_SCANCODE_F9, HostKey::F9},
    {SDL_SCANCODE_F10, HostKey::F10},
    {SDL_SCANCODE_KP_0, HostKey::Keypad0},
    {SDL_SCANCODE_KP_1, HostKey::Keypad1},
    {SDL_SCANCODE_KP_2, HostKey::Keypad2},
    {SDL_SCANCODE_KP_3, HostKey::Keypad3},
    {SDL_SCANCODE_KP_4, HostKey::Keypad4},
    {SDL_SCANCODE_KP_5, HostKey::Keypad5},
    {SDL_SCANCODE_KP_6, HostKey::Keypad6},
    {SDL_SCANCODE_KP_7, HostKey::Keypad7},
    {SDL_SCANCODE_KP_8, HostKey::Keypad8},
    {SDL_SCANCODE_KP_9, HostKey::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, HostKey::KeypadPeriod},
}};

}  // namespace

KeyPress SdlKeyPress(const SDL_Keysym& key) {
  KeyPress press;
  // Each of these SDL masks but Caps and Num covers a left and a right bit, so either side's key
  // sets the flag.
  press.shift = (key.mod & KMOD_SHIFT) != 0;
  press.ctrl = (key.mod & KMOD_CTRL) != 0;
  press.capsLock = (key.mod & KMOD_CAPS) != 0;
  press.numLock = (key.mod & KMOD_NUM) != 0;
  for (const auto& [scancode, hostKey] : kScancodes) {
    if (scancode == key.scancode) press.key = hostKey;
  }
  // Letters as the layout names them; with Alt or AltGr the text event brings the character
  // the layout makes of it instead.
  if (press.key == HostKey::None && key.sym >= SDLK_a && key.sym <= SDLK_z &&
      (key.mod & (KMOD_ALT | KMOD_MODE)) == 0) {
    press.key = HostKey::Letter;
    // SDL's letter symbols are lower-case ASCII whatever Shift or Caps Lock say: Shift+A gives 97,
    // 'a', with shift true.
    press.character = static_cast<char32_t>(key.sym);
  }
  // A key that matched neither way goes back as None, its modifier flags still filled in.
  return press;
}
