// The title tune: reading its data, PlayJingle's steps, header and modes, and the fanfare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MusicParser.h"
#include "platform/Services.h"
#include "sound/Sound.h"
#include "sound/TuneReader.h"
#include "support/Headless.h"

namespace {

// The 25 steps as the tune's score gives them (melody, chord).
const std::vector<std::pair<std::string, std::string>> kSteps = {
    {"G", "BFG"}, {"A", "A"},   {"G", ""},     {"F", ""}, {"E.", ""},
    {"E..", ""},  {"N0", ""},   {"AB", "ACE"}, {"A", ""}, {"G", ""},
    {"E", ""},    {"N0", ""},   {"AB", "ACE"}, {"A", ""}, {"G", ""},
    {"FC..", ""}, {"N0<A", ""}, {"C", ""},     {"D", ""}, {"E.", ""},
    {"C", "CEG"}, {"D", ""},    {"E", ""},     {"D", ""}, {"C..", "CEG"}};

class TuneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TunePrev() = 0;
  }
  // The events the given music strings make on a fresh player, from clock time `start`.
  static std::vector<MusicNote> Expected(const std::vector<std::string>& strings,
                                         MusicState state = {}) {
    std::vector<MusicNote> out;
    for (const auto& s : strings) {
      const auto notes = ParseMusic(s, state);
      out.insert(out.end(), notes.begin(), notes.end());
    }
    return out;
  }
  // The queue's events folded back into notes (a sounding part and its tail are one note).
  std::vector<MusicNote> Heard() {
    std::vector<MusicNote> out;
    const auto& ev = tones().Events();
    for (std::size_t i = 0; i < ev.size(); ++i) {
      MusicNote n;
      if (ev[i].silent) {
        n.silentSeconds = ev[i].length;
      } else {
        n.frequency = ev[i].frequency;
        n.soundSeconds = ev[i].length;
        if (i + 1 < ev.size() && ev[i + 1].silent && ev[i + 1].frequency == ev[i].frequency) {
          n.silentSeconds = ev[++i].length;
        }
      }
      out.push_back(n);
    }
    return out;
  }
  static void ExpectSameNotes(const std::vector<MusicNote>& got,
                              const std::vector<MusicNote>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].frequency, want[i].frequency) << i;
      EXPECT_NEAR(got[i].soundSeconds, want[i].soundSeconds, 1e-9) << i;
      EXPECT_NEAR(got[i].silentSeconds, want[i].silentSeconds, 1e-9) << i;
    }
  }
};

TEST_F(TuneTest, TitleTuneReadsTwentyFiveSteps) {
  TuneTable melody, chords;
  EXPECT_EQ(ReadTitleTune(melody, chords), 25);
  for (int i = 1; i <= 25; ++i) {
    EXPECT_EQ(melody(i), kSteps[i - 1].first) << i;
    EXPECT_EQ(chords(i), kSteps[i - 1].second) << i;  // blanks trimmed
  }
  EXPECT_EQ(melody(26), "END");
  EXPECT_EQ(chords(26), "END");
  EXPECT_EQ(melody(27), "");
  EXPECT_EQ(melody(0), "");
}

struct ReadCase {
  const char* data;
  int length;
  int lastMelody;  // index of the last melody entry stored
  const char* firstChord;
};

TEST_F(TuneTest, ReadingStopsAfterEndOrThirtyEntries) {
  std::string thirtyOne, thirty;
  for (int i = 1; i <= 31; ++i) thirtyOne += "C" + std::to_string(i) + (i < 31 ? "," : "");
  for (int i = 1; i <= 30; ++i) thirty += "D,";
  const std::string noEnd = "A,END," + thirtyOne;         // chords: no END within 30
  const std::string endAt31 = "A,END," + thirty + "END";  // END would be the 31st
  const std::string longMelody = thirtyOne + ",X,END";    // melody spills over into chords
  const std::string empty = "END,END";
  const std::string shortData = "A,B";  // data runs out
  const ReadCase cases[] = {
      {noEnd.c_str(), 30, 2, "C1"},       {endAt31.c_str(), 30, 2, "D"},
      {longMelody.c_str(), 2, 30, "C31"}, {empty.c_str(), 0, 1, "END"},
      {shortData.c_str(), 0, 2, ""},
  };
  for (const auto& c : cases) {
    TuneTable melody, chords;
    EXPECT_EQ(ReadTune(c.data, melody, chords), c.length) << c.data;
    EXPECT_NE(melody(c.lastMelody), "") << c.data;
    if (c.lastMelody < 30) {
      EXPECT_EQ(melody(c.lastMelody + 1), "") << c.data;
    }
    EXPECT_EQ(chords(1), c.firstChord) << c.data;
    EXPECT_EQ(chords(31), "") << c.data;  // never more than 30 entries
  }
}

TEST_F(TuneTest, SilentJingleLeavesTheTablesAlone) {
  G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
  const TuneTable melody = G.TuneMelody, chords = G.TuneChords;
  PlayJingle(0, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
  PlayJingle(0, 4, G.TuneLength, G.TuneMelody, G.TuneChords);
  EXPECT_EQ(G.TuneMelody.items, melody.items);
  EXPECT_EQ(G.TuneChords.items, chords.items);
  EXPECT_TRUE(tones().Events().empty());
}

TEST_F(TuneTest, TunePlaysHeaderThenEachStepInTheBackground) {
  G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
  const double t0 = host().Now();
  PlayJingle(2, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
  // The tables were filled in.
  EXPECT_EQ(G.TuneMelody(0), "MB ML T220");
  EXPECT_EQ(G.TuneChords(3), "N0");
  EXPECT_EQ(G.TuneChords(2), "A");
  EXPECT_EQ(G.TuneMelody(7), "N0");
  // What was heard is the header and, per step, "o1 L25 " chord "o2 L7 " melody.
  std::vector<std::string> strings = {"MB ML T220"};
  for (const auto& [melody, chord] : kSteps)
    strings.push_back("o1 L25 " + (chord.empty() ? "N0" : chord) + "o2 L7 " + melody);
  EXPECT_EQ(strings[1], "o1 L25 BFGo2 L7 G");
  EXPECT_EQ(strings[3], "o1 L25 N0o2 L7 G");
  ExpectSameNotes(Heard(), Expected(strings));
  // Background: the call came back while the tune still plays, once the queue had room.
  EXPECT_LT(host().Now(), tones().QueueEnd() - 1.0);
  EXPECT_GT(host().Now(), t0);  // the tune holds more than 32 notes
  EXPECT_FALSE(tones().State().foreground);
  // A second play behaves the same way.
  const std::size_t first = tones().Events().size();
  host().Advance(20);
  PlayJingle(2, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
  EXPECT_EQ(tones().Events().size(), 2 * first);
}

TEST_F(TuneTest, ForegroundHeaderKeepsTheLastSettingsAndHoldsTheGame) {
  G.TuneLength = ReadTitleTune(G.TuneMelody, G.TuneChords);
  Music("MB MN T150");  // the settings the previous string left
  G.TuneMelody(0) = "MF";
  PlayJingle(2, 1, G.TuneLength, G.TuneMelody, G.TuneChords);
  EXPECT_DOUBLE_EQ(host().Now(), tones().QueueEnd());  // the whole tune before returning
  EXPECT_EQ(G.TuneMelody(0), "MF");
  std::vector<std::string> strings = {"MF"};
  for (const auto& [melody, chord] : kSteps)
    strings.push_back("o1 L25 " + (chord.empty() ? "N0" : chord) + "o2 L7 " + melody);
  MusicState before;
  ParseMusic("MB MN T150", before);
  ExpectSameNotes(Heard(), Expected(strings, before));
  // Tempo 150 and normal articulation: the first chord note sounds 7/8 of 240 / (150 * 25).
  ASSERT_FALSE(Heard().empty());
  EXPECT_NEAR(Heard()[0].soundSeconds, 7.0 / 8 * 240 / (150 * 25), 1e-9);
}

TEST_F(TuneTest, FanfareHoldsTheGameUntilItEnds) {
  const double t0 = host().Now();
  TuneTable melody, chords;
  PlayJingle(2, 4, 25, melody, chords);
  // T220: L4 + L2 + L4 + L8 + L1 + P4 = 2.375 whole notes of 240 / 220 s... about 2.6 s.
  EXPECT_NEAR(host().Now() - t0, 2.375 * 240.0 / 220, 1e-9);
  ExpectSameNotes(Heard(), Expected({"MFMLT220o3L4EL2AMNL4EL8EL1AP4"}));
  EXPECT_EQ(melody(0), "");  // the tables are not touched
}

TEST_F(TuneTest, OtherJinglesPlayNothing) {
  TuneTable melody, chords;
  for (int which : {0, 2, 3, 5, -1}) PlayJingle(2, which, 25, melody, chords);
  EXPECT_TRUE(tones().Events().empty());
  EXPECT_EQ(melody(0), "");
}

}  // namespace
