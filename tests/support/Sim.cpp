/*
 * Quotes each argument so that the shell passes it on unchanged, runs the program to its end and
 * unpacks the exit code from the wait status.
 */
#include "support/Sim.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/Files.h"

int RunSim(const std::vector<std::string>& args, const std::string& errorsPath) {
  std::string command = Quote(std::string(BOTLAB_BUILD_DIR) + "/botlab-sim");
  for (const std::string& a : args) command += " " + Quote(a);
  command += " >/dev/null 2>" + (errorsPath.empty() ? std::string("/dev/null") : Quote(errorsPath));
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
