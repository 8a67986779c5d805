// SDL's description of a key going down, in the terms of the shared keystroke table.
#pragma once

#include <SDL.h>

#include "platform/Keystrokes.h"

KeyPress SdlKeyPress(const SDL_Keysym& key);
