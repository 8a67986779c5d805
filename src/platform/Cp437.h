// Code page 437, the character set of the PC's text: conversion of typed Unicode text into
// the single bytes the keyboard buffer holds.
#pragma once

#include <string>

// The code page 437 byte for a Unicode code point, or -1 when it has none. Printable ASCII
// maps to itself; the upper half maps to the accented letters, box drawing, blocks and
// symbols of the PC's character set.
int UnicodeToCp437(char32_t codePoint);

// Converts UTF-8 text to code page 437, dropping characters the code page lacks and
// malformed bytes. Returns the bytes kept.
std::string Utf8ToCp437(const std::string& utf8);
