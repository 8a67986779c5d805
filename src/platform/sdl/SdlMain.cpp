// The game's entry: a window, the emulated card, the tone generator and its sound, then the
// program itself.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "platform/ToneQueue.h"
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
    Ega ega;
    ToneQueue tones(&host);
    std::string error;
    if (!host.Open(ega, error)) {
      std::fprintf(stderr, "botlab: cannot open the window: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    InstallHost(&host, &ega, &tones);
    ClearKeyboardBuffer();
    SdlAudio sound;
    // The tone queue keeps its whole history only for the simulator's log; the window's
    // audio path (or no audio at all) needs no more than what is still to sound.
    tones.SetKeepHistory(false);
    if (!audio || !sound.Open(tones, [&host] { return host.Clock(); })) {
      std::fprintf(stderr, "botlab: no sound device, playing silently\n");
    }
    try {
      code = RunProgram();
    } catch (const RunStopped&) {
      code = 0;  // the window was closed
    }
    sound.Close();
    InstallHost(nullptr, nullptr, nullptr);
  }
  SDL_Quit();
  return code;
}
