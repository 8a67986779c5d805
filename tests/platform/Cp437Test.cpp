// Typed Unicode text into code page 437 bytes: what the window's text input and the key
// script turn characters into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp437.h"

namespace {

struct Utf8Case {
  std::string utf8;
  std::string cp437;
};

TEST(Cp437Test, Utf8TextBecomesCodePageBytes) {
  const std::vector<Utf8Case> cases = {
      {"Az09 ~", "Az09 ~"},
      {"\xc3\xa9", "\x82"},                      // é
      {"\xc3\x87\xc3\xbc", "\x80\x81"},          // Ç ü, the first of the upper half
      {"\xe2\x96\x91\xe2\x96\x88", "\xb0\xdb"},  // ░ █
      {"\xe2\x94\x80\xe2\x95\xac", "\xc4\xce"},  // ─ ╬
      {"\xce\xb1\xc3\x9f", "\xe0\xe1"},          // α ß
      {"\xc2\xa0", "\xff"},                      // no-break space, the last byte
      {"\xe2\x82\xac", ""},                      // € has no byte: dropped
      {"a\x01"
       "b\x7f",
       "ab"},  // control characters are no text
      {"\xff\xfe"
       "ok",
       "ok"},        // bytes that are no UTF-8 are dropped
      {"\xc3", ""},  // a character cut short
      {"x\xe2\x94", "x"},
      {"\xf0\x9f\x98\x80!", "!"},  // four-byte characters have no byte
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

// Every byte of the upper half has exactly one character, and it maps back to that byte.
TEST(Cp437Test, UpperHalfIsOneToOne) {
  std::vector<int> seen(256, 0);
  for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
    const int b = UnicodeToCp437(cp);
    if (b >= 0) {
      ASSERT_GE(b, 0x80) << std::hex << static_cast<unsigned>(cp);
      ++seen[static_cast<std::size_t>(b)];
    }
  }
  for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ(seen[static_cast<std::size_t>(b)], 1) << b;
}

}  // namespace
