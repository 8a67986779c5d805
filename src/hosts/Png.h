// Writing screenshots: 8-bit RGB pixels, row by row, to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width x height pixels of three bytes each. Returns false (and leaves no
// half-written promise of success) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

// Reads a PNG back as 8-bit RGB (any colour type is converted). For tests and tools.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);
