// What the tone generator played, for the simulator and the tests: the tone log (one line per
// sounded tone: start second, length in seconds, Hz; rests left out) and an offline WAV of
// the same audio the SDL build plays (48 kHz, mono, 16-bit).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ToneQueue.h"

// `origin` is subtracted from the start times (the clock at the start of the run).
void WriteToneLog(const std::vector<ToneEvent>& events, double origin, std::ostream& out);
bool WriteWav(const std::vector<ToneEvent>& events, double origin, double endSeconds,
              const std::string& path);
