/*
 * Reads a music string once from left to right, turning each command into a timed note or rest, or
 * into a change of the caller's state. The reader hands out upper-cased characters, numbers and
 * dots, and the main loop picks a branch by command letter. Settings take effect only for notes
 * read after them, and they stay in the state for the next string. Arguments are consumed before
 * they are checked, so a rejected command leaves none of its number or dots behind.
 */
#include "platform/MusicParser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/Rounding.h"

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kHighestNote = 84;  // B of octave 6

// Semitones of A-G above C.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  // The next character (upper-cased) without taking it; '\0' at the end.
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? Upper(text_[pos_]) : '\0';
  }
  char Take() {
    char c = Peek();
    if (pos_ < text_.size()) ++pos_;
    return c;
  }
  // Reads a number when one follows; saturates instead of overflowing.
  bool Number(long& value) {
    // Blanks are skipped before the first digit but not between digits, so "1 2" reads as 1.
    SkipBlanks();
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return false;
    value = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      // Growth stops at seven digits, at most 9999999, which fits a 32-bit long and still lies
      // outside every accepted range.
      if (value < 1000000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return true;
  }
  // Counts the dots that follow.
  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      ++pos_;
      ++dots;
    }
    return dots;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Whole length of a note of length `length` with `dots` dots, in seconds.
double NoteSeconds(const MusicState& state, int length, int dots) {
  // At tempo 120 a length of 4 gives 240 / 480 = 0.5 s; one dot makes it 0.75 s, two 0.875 s.
  double seconds = 240.0 / (static_cast<double>(state.tempo) * length);
  double addition = seconds / 2;
  // The addition halves until it underflows to zero, which bounds the loop however many dots were
  // typed.
  for (int i = 0; i < dots && addition > 0; ++i) {
    seconds += addition;
    addition /= 2;
  }
  return seconds;
}

MusicNote Rest(const MusicState& state, int length, int dots) {
  MusicNote note;
  note.silentSeconds = NoteSeconds(state, length, dots);
  note.foreground = state.foreground;
  return note;
}

MusicNote Sounding(const MusicState& state, int noteNumber, int length, int dots) {
  MusicNote note;
  const double whole = NoteSeconds(state, length, dots);
  double part = 1.0;
  switch (state.articulation) {
    case Articulation::Legato:
      part = 1.0;
      break;
    case Articulation::Normal:
      part = 7.0 / 8.0;
      break;
    case Articulation::Staccato:
      part = 3.0 / 4.0;
      break;
  }
  note.frequency = static_cast<int>(RoundHalfEven(NoteFrequency(noteNumber)));
  note.soundSeconds = whole * part;
  // Taking the tail as the remainder keeps the note's total length the same in every articulation:
  // 0.5 s in normal splits into 0.4375 s and 0.0625 s.
  note.silentSeconds = whole - note.soundSeconds;
  note.foreground = state.foreground;
  return note;
}

bool InRange(long value, long low, long high) { return value >= low && value <= high; }

}  // namespace

double NoteFrequency(int noteNumber) {
  // Note 34 is A of octave 2 (octave 33 div 12 = 2, pitch 33 mod 12 = 9): 440 Hz.
  return 440.0 * std::pow(2.0, (noteNumber - 34) / 12.0);
}

std::vector<MusicNote> ParseMusic(std::string_view text, MusicState& state) {
  std::vector<MusicNote> notes;
  Reader in(text);
  while (!in.AtEnd()) {
    const char c = in.Take();
    long n = 0;
    if (c >= 'A' && c <= 'G') {
      // Counted from 0 here, while note numbers start at 1, hence the + 1 below: A in octave 4 is
      // 48 + 9 = 57, note 58, 1760 Hz.
      int semitone = state.octave * 12 + kLetterSemitone[c - 'A'];
      const char accidental = in.Peek();
      if (accidental == '#' || accidental == '+') {
        in.Take();
        ++semitone;
      } else if (accidental == '-') {
        in.Take();
        --semitone;
      }
      // A flat on C of octave 0 gives -1 and is held at 0; a sharp on B of octave 6 gives 84 and
      // is held at 83.
      semitone = std::clamp(semitone, 0, kHighestNote - 1);
      int length = state.length;
      bool valid = true;
      if (in.Number(n)) {
        valid = InRange(n, 1, 64);
        length = static_cast<int>(n);
      }
      const int dots = in.Dots();
      if (valid) notes.push_back(Sounding(state, semitone + 1, length, dots));
    } else if (c == 'N') {
      // The number has to be taken before the dots, as that is their order in the text.
      const bool have = in.Number(n);
      const int dots = in.Dots();
      if (!have || !InRange(n, 0, kHighestNote)) continue;
      if (n == 0) {
        notes.push_back(Rest(state, state.length, dots));
      } else {
        notes.push_back(Sounding(state, static_cast<int>(n), state.length, dots));
      }
    } else if (c == 'P') {
      const bool have = in.Number(n);
      const int dots = in.Dots();
      if (have && InRange(n, 1, 64)) notes.push_back(Rest(state, static_cast<int>(n), dots));
    } else if (c == 'O') {
      // Only the upper bound needs a check, because the reader accepts no sign and so never yields
      // a negative number.
      if (in.Number(n)) state.octave = static_cast<int>(std::min<long>(n, kHighestOctave));
    } else if (c == '<') {
      state.octave = std::max(state.octave - 1, kLowestOctave);
    } else if (c == '>') {
      state.octave = std::min(state.octave + 1, kHighestOctave);
    } else if (c == 'L') {
      if (in.Number(n) && InRange(n, 1, 64)) state.length = static_cast<int>(n);
    } else if (c == 'T') {
      if (in.Number(n) && InRange(n, 32, 255)) state.tempo = static_cast<int>(n);
    } else if (c == 'M') {
      switch (in.Peek()) {
        case 'L':
          state.articulation = Articulation::Legato;
          break;
        case 'N':
          state.articulation = Articulation::Normal;
          break;
        case 'S':
          state.articulation = Articulation::Staccato;
          break;
        case 'F':
          state.foreground = true;
          break;
        case 'B':
          state.foreground = false;
          break;
        default:
          // This continues the outer while loop and skips the Take below, so in "MC" the C still
          // sounds as a note.
          continue;  // leave the character for the next command
      }
      in.Take();
    }
    // Anything else is not a command and is passed over.
  }
  return notes;
}
