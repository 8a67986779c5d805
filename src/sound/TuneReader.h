// Reading tune data: the built-in lists of the title tune, or any other data in the same
// form, read into the tune tables the way the start-up reads them.
#pragma once

#include <string_view>

#include "state/GameState.h"

// The title tune as stored: the melody entries, "END", then the chord entries, "END", one
// stream of comma-separated entries.
extern const std::string_view kTitleTuneData;

// Reads melody entries into Melody(1), Melody(2) ... and then chord entries into Chords(1),
// Chords(2) ..., each at most 30 and stopping after an entry "END" (which is stored too).
// Entries are trimmed of blanks. Returns the tune length: the number of chord entries before
// "END", or 30 when none came within 30. Data that runs out ends the list it is in.
int ReadTune(std::string_view data, TuneTable& Melody, TuneTable& Chords);
