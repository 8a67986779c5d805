// Sound and music: the game's effects, the title tune and fanfare, and random tunes.
// Every procedure takes the sound level first and is silent at 0.
#pragma once

#include <string>

#include "state/GameState.h"

// Effects.
void PlayWarning(float SoundLevel);
void PlayBeeps(float SoundLevel, double Count);
void PlayBoxBuzz(float SoundLevel, double Count);
void PlayClang(float SoundLevel, int& Pitch);
void PlayBounce(float SoundLevel, int A, int B);
void PlaySweepDown(float SoundLevel, double& Step);
void PlaySweepUp(float SoundLevel, double& Step);
void PlayBreakdown(float SoundLevel, double Count);

// The title tune and the fanfare.
void PlayJingle(float SoundLevel, int Which, int Count, TuneTable& Melody, TuneTable& Chords);
// Reads the built-in tune lists into the tables; returns the tune length (start-up).
int ReadTitleTune(TuneTable& Melody, TuneTable& Chords);

// Random tunes.
void PlayRandomTune(float SoundLevel, int Count, std::string& Text, int& Tempo);
// The random tunes' previous note: 0 at the start of a run, kept from phrase to phrase.
// Test fixtures set it back to 0 so each test starts like a fresh run.
int& TunePrev();
