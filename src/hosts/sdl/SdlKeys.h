// SDL's description of a key going down, in the terms of the shared keystroke table.
#pragma once

#include <SDL.h>

#include "hosts/Keystrokes.h"

KeyPress SdlKeyPress(const SDL_Keysym& key);
