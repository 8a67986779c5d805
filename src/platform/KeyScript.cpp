// Key scripts: the text parsed into keystrokes and waits.
#include "platform/KeyScript.h"

#include <cmath>
#include <stdexcept>

#include "platform/Cp437.h"
#include "platform/KeyCodes.h"
#include "platform/Quoted.h"

namespace {

// A wait's length: digits with at most one decimal point, nothing else (no sign, exponent or
// blank). Parsed by hand because the browser build's standard library has no
// floating-point from_chars.
bool ParseFixedSeconds(const char* first, const char* last, double& seconds) {
  // The digits as one whole number and the power of ten it is to be divided by, both exact
  // while they stay below 2^53, so the quotient is the correctly rounded value.
  double digitsValue = 0, divisor = 1;
  bool digits = false, point = false;
  for (const char* p = first; p != last; ++p) {
    if (*p == '.' && !point) {
      point = true;
    } else if (*p >= '0' && *p <= '9') {
      digits = true;
      if (point) divisor *= 10;
      digitsValue = digitsValue * 10 + (*p - '0');
    } else {
      return false;
    }
  }
  seconds = digitsValue / divisor;
  return digits && std::isfinite(seconds);
}

struct NamedKey {
  const char* name;
  std::string keystroke;
};

const NamedKey kNamedKeys[] = {
    {"Esc", std::string(1, keys::kEscChar)},
    {"Enter", std::string(1, keys::kEnterChar)},
    {"Tab", std::string(1, keys::kTabChar)},
    {"ShiftTab", keys::ExtendedKeystroke(keys::kScanShiftTab)},
    {"Left", keys::ExtendedKeystroke(keys::kScanLeft)},
    {"Right", keys::ExtendedKeystroke(keys::kScanRight)},
    {"Up", keys::ExtendedKeystroke(keys::kScanUp)},
    {"Down", keys::ExtendedKeystroke(keys::kScanDown)},
    {"Space", " "},
    {"Backspace", std::string(1, keys::kBackspaceChar)},
};

}  // namespace

std::string KeystrokeName(const std::string& keystroke) {
  for (const NamedKey& key : kNamedKeys) {
    if (keystroke == key.keystroke) return key.name;
  }
  return {};
}

std::string NamedKeystroke(const std::string& name) {
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return key.keystroke;
  }
  return {};
}

std::vector<KeyScriptToken> KeyScriptTokens(const std::string& script) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  std::vector<KeyScriptToken> tokens;
  std::size_t i = 0;
  int line = 1;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (blank(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    std::size_t end = i;
    while (end < script.size() && script[end] != '\n' && !blank(script[end])) ++end;
    tokens.push_back({script.substr(i, end - i), line});
    i = end;
  }
  return tokens;
}

std::vector<KeyScriptItem> ParseKeyScript(const std::string& script) {
  std::vector<KeyScriptItem> items;
  for (const KeyScriptToken& t : KeyScriptTokens(script)) {
    const std::string& token = t.text;
    const int line = t.line;
    auto fail = [&](const std::string& why) {
      throw std::invalid_argument("key script line " + std::to_string(line) + ": " + Quoted(token) +
                                  ": " + why);
    };
    KeyScriptItem item;
    if (token.size() == 1) {
      item.keystroke = token;
    } else if (token[0] == '+') {
      double seconds = 0;
      const char* first = token.data() + 1;
      const char* last = token.data() + token.size();
      if (!ParseFixedSeconds(first, last, seconds)) {
        fail("a wait is + followed by a number of seconds, 0 or more");
      }
      item.waitSeconds = seconds;
    } else {
      item.keystroke = NamedKeystroke(token);
      // One character written in UTF-8 ("é") types its code page 437 byte.
      std::size_t codePoints = 0;
      for (const char b : token) codePoints += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
      const std::string byte = Utf8ToCp437(token);
      if (item.keystroke.empty() && codePoints == 1 && byte.size() == 1) item.keystroke = byte;
      if (item.keystroke.empty()) {
        fail(
            "not a key (one character, or Esc Enter Tab ShiftTab Left Right Up Down Space "
            "Backspace, or +seconds)");
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}
