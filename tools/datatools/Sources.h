// What the data tools share: their source files read within a bound, the picture's grid of
// palette indexes and the palettes' numbers. Every reason they return is one line, with the
// file's path quoted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace datatools {

// A source larger than this is refused: the real ones are a few kilobytes, and a device or
// a runaway file must not take the build machine's memory.
constexpr std::size_t kMaxSourceBytes = 1024 * 1024;

// The path as a message names it, quoted.
std::string Named(const std::string& path);

// The whole of the regular file at `path` when it holds at most kMaxSourceBytes; else "" in
// `text` and the reason as the result.
std::string ReadSource(const std::string& path, std::string& text);

// picture.txt: one character per pixel, the hex digits 0-F or "." for colour 0, every row of
// the same width; blank lines and lines starting with "#" are comments.
using Pixels = std::vector<std::vector<int>>;
std::string ParsePicture(const std::string& path, const std::string& text, Pixels& pixels);

// palettes.txt: 32 whole numbers, the play palette then the flash palette, each an EGA colour
// 0-63 or -1, separated by blanks, commas or line ends; "#" starts a comment.
std::string ParsePalettes(const std::string& path, const std::string& text,
                          std::vector<int>& numbers);

}  // namespace datatools
