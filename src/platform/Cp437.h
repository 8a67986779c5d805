// Code page 437, the character set of the PC's text: conversion between it and Unicode, for
// typed text going into the keyboard buffer, the map source going into the data file, and
// game text going out into the simulator's state file.
#pragma once

#include <cstddef>
#include <string>

// The code page 437 byte for a Unicode code point, or -1 when it has none. Printable ASCII
// maps to itself; the upper half maps to the accented letters, box drawing, blocks and
// symbols of the PC's character set.
int UnicodeToCp437(char32_t codePoint);

// The Unicode code point of a code page 437 byte: itself below 0x80 (the control codes stay
// control codes), the PC's characters above.
char32_t Cp437ToUnicode(unsigned char byte);

// Decodes the UTF-8 sequence at `i` into `cp` and moves `i` past it. A malformed or cut-off
// sequence returns false with `i` moved one byte on.
bool NextUtf8(const std::string& utf8, std::size_t& i, char32_t& cp);

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char32_t cp);

// Converts UTF-8 text to code page 437, dropping characters the code page lacks and
// malformed bytes. Returns the bytes kept.
std::string Utf8ToCp437(const std::string& utf8);
