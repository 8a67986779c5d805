// Readable names for the cases of a parameterised table, made of the values that tell the
// cases apart, so that ctest lists the same names in every build and -R can pick one.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace casenames {

// A number as a name: "5", "Minus30", "0p75".
inline std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.10g", std::fabs(value));
  std::string out = value < 0 ? "Minus" : "";
  for (const char* c = text; *c != '\0'; ++c) out += *c == '.' ? 'p' : *c;
  return out;
}

// Text as a name: letters and digits as they are, a blank as "_", any other byte by its
// code ("x7C"); "None" for no text, "Blank" for blanks only.
inline std::string Text(const std::string& text) {
  if (text.empty()) return "None";
  if (text.find_first_not_of(' ') == std::string::npos) return "Blank";
  std::string out;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += ch;
    } else if (c == ' ') {
      out += '_';
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "x%02X", c);
      out += code;
    }
  }
  return out;
}

}  // namespace casenames
