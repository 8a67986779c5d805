// Writing screenshots: 8-bit RGB pixels, row by row, to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width x height pixels of three bytes each. Returns the whole PNG file, or
// nothing when the picture has no pixels or does not match its size.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

// Encodes and writes the file whole or not at all (an older file of the name stays when the
// write fails). Returns false then, with the reason in `error` when it is given.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string* error = nullptr);

// Reads a PNG back as 8-bit RGB (any colour type is converted). For tests and tools.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);
