// Input shown in a message: in double quotes, with control bytes and bytes that are no part
// of a well-formed UTF-8 character written as \xNN (\t, \n and \r by their letters, \" and
// \\ for the quote and the backslash) so that nothing typed or read reaches the terminal as a
// control, and cut after a bound so that a huge token makes a short line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kQuotedMaxBytes = 80;

// `"text"`, or `"the first bytes..." (N bytes)` when the text is longer than `maxBytes`.
std::string Quoted(std::string_view text, std::size_t maxBytes = kQuotedMaxBytes);
