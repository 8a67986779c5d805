/*
 * Builds the quoted form in two steps: first it settles how many input bytes to show, then it
 * escapes those one by one. The limit counts input bytes, so escapes can make the result longer
 * than maxBytes.
 */
#include "platform/Quoted.h"

#include <cstdio>

std::string Quoted(std::string_view text, std::size_t maxBytes) {
  std::size_t shown = text.size();
  if (shown > maxBytes) {
    shown = maxBytes;
    // Never cut a UTF-8 character in two.
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
  }
  std::string out = "\"";
  for (std::size_t i = 0; i < shown; ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get escaped as
    // controls.
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out += "\"";
  if (shown < text.size()) {
    // Goes in before the closing quote.
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(text.size()) + " bytes)";
  }
  return out;
}
