/*
 * Installs a host, card and tone queue for the object's lifetime, and turns the way a program
 * returns or is stopped into an Ending.
 */
#include "hosts/Machine.h"

#include "platform/Services.h"

Machine::Machine(Host& host) : host_(host), tones_(&host) {
  InstallHost(&host_, &ega_, &tones_);
  ResetMachineRun();
}

Machine::~Machine() {
  // This runs before the members are destroyed, so the card and tones are uninstalled while they
  // still exist.
  RemoveErrorPolicy();
  ClearKeyboardBuffer();
  InstallHost(nullptr, nullptr, nullptr);
}

Machine::Ending Machine::Run(int (*program)()) {
  Ending ending;
  // Only RunStopped is caught; any other exception passes on to the caller.
  try {
    ending.code = program();
    ending.by = ending.code == 0 ? EndedBy::EndProgram : EndedBy::Error;
  } catch (const RunStopped& stop) {
    // Stopped in the middle of anything: the policy of that moment goes with it.
    RemoveErrorPolicy();
    ending.code = 0;
    ending.by = stop.why == RunStopped::Why::WindowClosed ? EndedBy::WindowClosed : EndedBy::Until;
  }
  return ending;
}

const char* EndedByName(EndedBy ended) {
  switch (ended) {
    case EndedBy::EndProgram:
      return "EndProgram";
    case EndedBy::Until:
      return "Until";
    case EndedBy::Error:
      return "Error";
    case EndedBy::WindowClosed:
      return "WindowClosed";
    case EndedBy::None:
      break;
  }
  return "None";
}
