// The music language: lengths, dots, pitches, articulation, limits and faulty input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/MusicParser.h"

namespace {

double Whole(const MusicNote& n) { return n.soundSeconds + n.silentSeconds; }

// Semitone distance from A of octave 2 to equal-tempered frequency.
double Tempered(int semitonesFromA2) { return 440.0 * std::pow(2.0, semitonesFromA2 / 12.0); }

struct LengthCase {
  const char* text;
  double seconds;  // whole length of the single note the string holds
};

TEST(MusicParser, NoteLengthsFollowTempoLengthAndDots) {
  const LengthCase cases[] = {
      {"C", 240.0 / (120 * 4)},              // start values T120 L4
      {"T60 L1 C", 240.0 / 60},              // a whole note at 60
      {"T255 L64 C", 240.0 / (255 * 64)},    // the shortest
      {"T220 L7 C", 240.0 / (220 * 7)},      // the title tune's melody notes
      {"T220 L25 C", 240.0 / (220 * 25)},    // and its chords
      {"C8", 240.0 / (120 * 8)},             // a length after the note
      {"C.", 1.5 * 240.0 / (120 * 4)},       // one dot
      {"C..", 1.75 * 240.0 / (120 * 4)},     // two dots
      {"C...", 1.875 * 240.0 / (120 * 4)},   // three
      {"C8.", 1.5 * 240.0 / (120 * 8)},      // length and dot
      {"N40.", 1.5 * 240.0 / (120 * 4)},     // dots on note numbers
      {"P2.", 1.5 * 240.0 / (120 * 2)},      // and on rests
      {"N0..", 1.75 * 240.0 / (120 * 4)},    // a rest of the current length
      {"t 100 l 16 c", 240.0 / (100 * 16)},  // lower case, blanks
  };
  for (const auto& c : cases) {
    MusicState state;
    const auto notes = ParseMusic(c.text, state);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_NEAR(Whole(notes[0]), c.seconds, 1e-12) << c.text;
  }
}

struct PitchCase {
  const char* text;
  double hz;
};

TEST(MusicParser, PitchesAreTemperedFromBothAnchors) {
  const PitchCase cases[] = {
      {"O2 A", 440.0},        // octave 2's A
      {"O6 C", 4186.0},       // octave 6's C, the other anchor
      {"N34", 440.0},         // (34 - 1) div 12 = 2, mod 12 = 9: A of octave 2
      {"N73", 4186.0},        // C of octave 6
      {"N1", Tempered(-33)},  // C of octave 0, the lowest
      {"N84", Tempered(50)},  // B of octave 6, the highest
      {"O0 C", Tempered(-33)},
      {"O4 E", Tempered(24 - 5)},  // start octave 4
      {"O2 C#", Tempered(-8)},
      {"O2 C+", Tempered(-8)},
      {"O2 D-", Tempered(-8)},
      {"O2 C-", Tempered(-10)},   // a flat C is the B below
      {"O3 B#", Tempered(15)},    // a sharp B is the C above
      {"O0 C-", Tempered(-33)},   // held at the lowest note
      {"O6 B#", Tempered(50)},    // and the highest
      {"O9 C", 4186.0},           // octave above 6 taken as 6
      {"O6 > C", 4186.0},         // > stops at 6
      {"O0 < A", Tempered(-24)},  // < stops at 0
      {"O3 < A", 440.0},
      {"O1 > A", 440.0},
  };
  for (const auto& c : cases) {
    MusicState state;
    const auto notes = ParseMusic(c.text, state);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_EQ(notes[0].frequency, static_cast<int>(std::lround(c.hz))) << c.text;
  }
}

TEST(MusicParser, AllLettersSpanOneOctaveInOrder) {
  MusicState state;
  const auto notes = ParseMusic("O3 C C# D D# E F F# G G# A A# B >C", state);
  ASSERT_EQ(notes.size(), 13u);
  for (std::size_t i = 0; i < notes.size(); ++i)
    EXPECT_EQ(notes[i].frequency, std::lround(Tempered(static_cast<int>(i) + 3))) << i;
}

struct ArticulationCase {
  const char* text;
  double sounding;  // part of the whole length that sounds
};

TEST(MusicParser, ArticulationSplitsSoundAndSilence) {
  const ArticulationCase cases[] = {
      {"C", 7.0 / 8},    {"MN C", 7.0 / 8},    {"ML C", 1.0},
      {"MS C", 3.0 / 4}, {"ML MN C", 7.0 / 8}, {"ms ml c", 1.0},
  };
  for (const auto& c : cases) {
    MusicState state;
    const auto notes = ParseMusic(c.text, state);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_NEAR(notes[0].soundSeconds, 0.5 * c.sounding, 1e-12) << c.text;
    EXPECT_NEAR(notes[0].silentSeconds, 0.5 * (1 - c.sounding), 1e-12) << c.text;
  }
}

TEST(MusicParser, RestsAreSilentWhateverTheArticulation) {
  for (const char* text : {"P4", "N0", "ML P4", "MS N0"}) {
    MusicState state;
    const auto notes = ParseMusic(text, state);
    ASSERT_EQ(notes.size(), 1u) << text;
    EXPECT_EQ(notes[0].frequency, 0) << text;
    EXPECT_EQ(notes[0].soundSeconds, 0) << text;
    EXPECT_NEAR(notes[0].silentSeconds, 0.5, 1e-12) << text;
  }
}

TEST(MusicParser, StatePersistsFromStringToString) {
  MusicState state;
  ParseMusic("MB ML T220 O1 L25", state);
  EXPECT_EQ(state.tempo, 220);
  EXPECT_EQ(state.octave, 1);
  EXPECT_EQ(state.length, 25);
  EXPECT_EQ(state.articulation, Articulation::Legato);
  EXPECT_FALSE(state.foreground);
  const auto notes = ParseMusic("A", state);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].frequency, 220);
  EXPECT_NEAR(notes[0].soundSeconds, 240.0 / (220 * 25), 1e-12);
  EXPECT_EQ(notes[0].silentSeconds, 0);
  EXPECT_FALSE(notes[0].foreground);
  // A length after a note is for that note only.
  const auto two = ParseMusic("A2A", state);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(Whole(two[0]), 240.0 / (220 * 2), 1e-12);
  EXPECT_NEAR(Whole(two[1]), 240.0 / (220 * 25), 1e-12);
}

TEST(MusicParser, ModeIsRecordedOnEachNote) {
  MusicState state;
  const auto notes = ParseMusic("C MB D MF E", state);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_TRUE(notes[0].foreground);
  EXPECT_FALSE(notes[1].foreground);
  EXPECT_TRUE(notes[2].foreground);
}

struct FaultCase {
  const char* text;
  std::size_t notes;  // notes that still come out
  int tempo, octave, length;
};

TEST(MusicParser, FaultyInputIsSkippedOrClamped) {
  const FaultCase cases[] = {
      {"T20 C", 1, 120, 4, 4},     // tempo too low: skipped
      {"T256 C", 1, 120, 4, 4},    // too high: skipped
      {"T32 T255", 0, 255, 4, 4},  // both ends are fine
      {"L0 C", 1, 120, 4, 4},      // length 0: skipped
      {"L65 C", 1, 120, 4, 4},    {"L64 L1", 0, 120, 4, 1},
      {"C0 D65", 0, 120, 4, 4},    // notes with bad lengths do not sound
      {"N85 N-1", 0, 120, 4, 4},   // note numbers beyond 84; a lone '-'
      {"P0 P65 P", 0, 120, 4, 4},  // bad or missing rest lengths
      {"O7", 0, 120, 6, 4},        // octave clamped
      {"O", 0, 120, 4, 4},         // number missing
      {"L T O N", 0, 120, 4, 4},  {"T99999999999999999999 C", 1, 120, 4, 4},  // no overflow
      {"MX C", 1, 120, 4, 4},                                 // unknown M: X and C go on
      {"M", 0, 120, 4, 4},        {"X;=!?", 0, 120, 4, 4},    // not commands
      {"H C J", 1, 120, 4, 4},    {"L8 .. C", 1, 120, 4, 8},  // stray dots
  };
  for (const auto& c : cases) {
    MusicState state;
    const auto notes = ParseMusic(c.text, state);
    EXPECT_EQ(notes.size(), c.notes) << c.text;
    EXPECT_EQ(state.tempo, c.tempo) << c.text;
    EXPECT_EQ(state.octave, c.octave) << c.text;
    EXPECT_EQ(state.length, c.length) << c.text;
  }
}

TEST(MusicParser, TitleTuneStepsReadAsWritten) {
  MusicState state;
  ParseMusic("MB ML T220", state);
  // Step 16: a rolled chord rest, then F and a double-dotted C as 7th notes.
  const auto notes = ParseMusic("o1 L25 N0o2 L7 FC..", state);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].frequency, 0);
  EXPECT_NEAR(Whole(notes[0]), 240.0 / (220 * 25), 1e-12);
  EXPECT_EQ(notes[1].frequency, std::lround(Tempered(-4)));
  EXPECT_NEAR(notes[1].soundSeconds, 240.0 / (220 * 7), 1e-12);
  EXPECT_EQ(notes[2].frequency, std::lround(Tempered(-9)));
  EXPECT_NEAR(notes[2].soundSeconds, 1.75 * 240.0 / (220 * 7), 1e-12);
  // Step 17: a rest, then A one octave lower.
  const auto lower = ParseMusic("o1 L25 N0o2 L7 N0<A", state);
  ASSERT_EQ(lower.size(), 3u);
  EXPECT_EQ(lower[2].frequency, 220);
  EXPECT_EQ(state.octave, 1);
}

}  // namespace
