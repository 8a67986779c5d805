// Input shown in a message: whatever its bytes, the quoted text holds no control byte and no
// byte outside a well-formed UTF-8 character, and a long text makes a short line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Quoted.h"

namespace {

TEST(QuotedTest, EscapesControlsAndBytesThatAreNoUtf8) {
  struct Case {
    const char* what;
    std::string text, quoted;
  };
  const std::vector<Case> cases = {
      {"plain", "settings.ini", "\"settings.ini\""},
      {"empty", "", "\"\""},
      {"letters of other scripts", "Bilder/ünïcödé/写真/🤖",
       "\"Bilder/ünïcödé/写真/🤖\""},
      {"a terminal's escape", "a\x1b[31mred", "\"a\\x1B[31mred\""},
      {"line ends, tab, delete", "a\nb\rc\td\x7f", "\"a\\nb\\rc\\td\\x7F\""},
      {"quote and backslash", "say \"\\\"", "\"say \\\"\\\\\\\"\""},
      {"a byte of Latin-1", "caf\xe9", "\"caf\\xE9\""},
      {"a lone continuation byte", "a\x80z", "\"a\\x80z\""},
      {"a character cut short", "a\xe2\x82", "\"a\\xE2\\x82\""},
      {"an overlong slash", "\xc0\xaf", "\"\\xC0\\xAF\""},
      {"an overlong three-byte form", "\xe0\x80\xaf", "\"\\xE0\\x80\\xAF\""},
      {"a surrogate", "\xed\xa0\x80", "\"\\xED\\xA0\\x80\""},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
      {"a C1 control's bytes are a character", "\xc2\x9b", "\"\xc2\x9b\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.what;
  }
}

TEST(QuotedTest, ALongTextIsCutWithoutSplittingACharacter) {
  const std::string path(120 * 1024, 'p');
  EXPECT_EQ(Quoted(path), "\"" + std::string(80, 'p') + "...\" (122880 bytes)");
  // The bound falls inside a three-byte character: it is left out whole.
  const std::string wide = std::string(79, 'a') + "写b";
  EXPECT_EQ(Quoted(wide), "\"" + std::string(79, 'a') + "...\" (83 bytes)");
  EXPECT_EQ(Quoted("abcdef", 3), "\"abc...\" (6 bytes)");
  EXPECT_EQ(Quoted("abc", 3), "\"abc\"");
}

}  // namespace
