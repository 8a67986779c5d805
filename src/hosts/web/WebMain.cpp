// The game's entry in the browser page: the page's host and the machine on it, then the
// program itself. The page hears of its end through window.botlab.ended.
#include <emscripten.h>

#include "hosts/Machine.h"
#include "hosts/web/WebHost.h"
#include "shell/Shell.h"

namespace {

EM_JS(int, PageSeed, (), { return window.botlab.seed(); });
EM_JS(void, PageEnded, (int code), { window.botlab.ended(code); });

}  // namespace

int main() {
  WebHost host(PageSeed());
  Machine machine(host);
  host.Attach(machine.ega(), machine.tones());
  const int code = machine.Run(RunProgram).code;
  host.ShowLast();
  PageEnded(code);
  return code;
}
