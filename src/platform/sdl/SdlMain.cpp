// The game's entry: a window, the emulated card, the tone generator and its sound, then the
// program itself.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/Machine.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHost.h"
#include "shell/Shell.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "botlab: cannot start the display: %s\n", SDL_GetError());
    return 1;
  }
  // Without a sound device the game plays silently.
  const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;

  int code = 0;
  {
    SdlHost host;
    Machine machine(host);
    std::string error;
    if (!host.Open(machine.ega(), error)) {
      std::fprintf(stderr, "botlab: cannot open the window: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    SdlAudio sound;
    // The tone queue keeps its whole history only for the simulator's log; the window's
    // audio path (or no audio at all) needs no more than what is still to sound.
    machine.tones().SetKeepHistory(false);
    if (!audio || !sound.Open(machine.tones(), [&host] { return host.Clock(); })) {
      std::fprintf(stderr, "botlab: no sound device, playing silently\n");
    }
    code = machine.Run(RunProgram).code;  // closing the window ends the run with 0
    sound.Close();
  }
  SDL_Quit();
  return code;
}
