// The PC music language: turns a music string into notes, keeping the player's state
// (tempo, octave, length, articulation, mode) from one string to the next.
//
// Commands (letters in either case; blanks anywhere between commands are ignored):
//   A-G      a note of the current octave, optionally followed by # or + (sharp) or - (flat),
//            a length 1-64 (C8 is an eighth note) and dots (each adds half the previous
//            addition: x1.5, x1.75, ...)
//   N n      note number n: 0 a rest of the current length, 1-84 the semitones from C of
//            octave 0; dots allowed
//   O n      octave 0-6;  < and >  one octave down or up
//   L n      current length 1-64;  T n  tempo 32-255 quarter notes a minute
//   P n      a rest of length n (1-64); dots allowed
//   ML MN MS legato (full length), normal (7/8 sounding), staccato (3/4 sounding)
//   MF MB    foreground, background
// A note of length L at tempo T lasts 240 / (T * L) seconds. Pitch is equal-tempered with
// octave 2's A at 440 Hz, so octave 6's C is 4186 Hz; frequencies are rounded to whole Hz.
//
// Faulty input never stops the player: it carries on with the next command.
//   - O n above 6 is taken as 6; < and > stop at octaves 0 and 6.
//   - L, T, P, N and a note's own length out of range, or missing their number: the whole
//     command is skipped and the state is left as it was (a note with a bad length does not
//     sound). Numbers of any size are read without overflow.
//   - A sharp or flat that leaves the range of the 84 notes is held at the lowest or highest.
//   - An M followed by anything but L, N, S, F or B is skipped, and so is every character
//     that is not a command (X and = among them).
// Every command is read in one pass, so the cost is linear in the length of the string.
#pragma once

#include <string_view>
#include <vector>

enum class Articulation { Normal, Legato, Staccato };

struct MusicState {
  int tempo = 120;  // quarter notes per minute, 32-255
  int octave = 4;   // 0-6
  int length = 4;   // 1-64
  Articulation articulation = Articulation::Normal;
  bool foreground = true;
};

// One note (or rest) as it goes into the tone queue.
struct MusicNote {
  int frequency = 0;         // Hz, 0 for a rest
  double soundSeconds = 0;   // the sounding part (0 for a rest)
  double silentSeconds = 0;  // the silent tail (the whole length for a rest)
  bool foreground = true;    // the mode in force when the note was read
};

// Parses `text`, updating `state`, and returns its notes in order. Each note carries the mode
// it was read in, so a player can honour a change of mode in the middle of a string.
std::vector<MusicNote> ParseMusic(std::string_view text, MusicState& state);

// Frequency of note number 1-84 (1 is C of octave 0), unrounded.
double NoteFrequency(int noteNumber);
