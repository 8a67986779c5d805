// The game's entry in the browser page: the emulated card, the tone generator and the page's
// host, then the program itself. The page hears of its end through window.botlab.ended.
#include <emscripten.h>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/ToneQueue.h"
#include "platform/web/WebHost.h"
#include "shell/Shell.h"

namespace {

EM_JS(int, PageSeed, (), { return window.botlab.seed(); });
EM_JS(void, PageEnded, (int code), { window.botlab.ended(code); });

}  // namespace

int main() {
  Ega ega;
  ToneQueue tones;
  WebHost host(ega, tones, PageSeed());
  tones.SetHost(&host);
  InstallHost(&host, &ega, &tones);
  ClearKeyboardBuffer();
  const int code = RunProgram();
  host.ShowLast();
  InstallHost(nullptr, nullptr, nullptr);
  PageEnded(code);
  return code;
}
