// The game's entry in the browser page: the page's host and the machine on it, then the
// program itself. The page hears of its end through window.botlab.ended.
#include <emscripten.h>

#include "autopilot/Autopilot.h"
#include "hosts/Machine.h"
#include "hosts/Recording.h"
#include "hosts/SessionHosts.h"
#include "hosts/web/WebHost.h"
#include "shell/Shell.h"
#include "state/Checkpoint.h"
#include "state/GameState.h"

namespace {

EM_JS(int, PageSeed, (), { return window.botlab.seed(); });
EM_JS(int, PageDemo, (), { return window.botlab.demo() ? 1 : 0; });
EM_JS(void, PageEnded, (int code), { window.botlab.ended(code); });

}  // namespace

int main() {
  WebHost host(PageSeed());
  // The session is recorded from the start; the page's "Save recording" downloads it.
  RecordingHeader header;
  header.version = BOTLAB_VERSION;
  header.host = "page";
  header.seed = host.SeedOverride();
  header.clockStart = host.Now();
  RecordingHost recorder(host, host.Keys(), header, [] { return CheckpointOf(G); });
  host.SetRecording([&recorder] { return recorder.Text(); });
  Machine machine(recorder);
  // ?demo=1: the autopilot plays, silently (the page may sound only after a key), round
  // after round until the player's first key takes the robot over.
  autopilot::Options demoOptions;
  demoOptions.rounds = 0;
  autopilot::Autopilot pilot(demoOptions);
  if (PageDemo() != 0) host.SetKeySource([&pilot] { return pilot.Next(); });
  host.Attach(machine.ega(), machine.tones());
  const int code = machine.Run(RunProgram).code;
  host.ShowLast();
  PageEnded(code);
  return code;
}
