// The referee's rulebook as the tests read it: tests/support/Rulebook.txt in the source tree.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/Referee.h"

namespace referee {

std::string RulebookText() {
  std::ifstream in(std::string(BOTLAB_SOURCE_DIR) + "/tests/support/Rulebook.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const Rulebook& TheRulebook() {
  static const Rulebook book = [] {
    std::string problem;
    Rulebook b = ReadRulebook(RulebookText(), problem);
    if (!problem.empty()) throw std::runtime_error(problem);
    return b;
  }();
  return book;
}

}  // namespace referee
