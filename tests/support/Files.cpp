/*
 * Copies files unaltered through a stream buffer and builds quoted shell words.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  // No escape works inside single quotes, so close, escape, reopen: a'b gives 'a'\''b'.
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
