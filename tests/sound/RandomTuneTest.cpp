// Random tunes: the header, the tempo clamp, the written-back text and the rules that shape
// a phrase.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/Services.h"
#include "sound/Sound.h"
#include "support/Headless.h"

namespace {

struct PhraseNote {
  int grace;  // note number of the grace note before it, or -1
  int length;
  int note;
};

// The notes appended after the " MN L32N0T<tempo>" header.
std::vector<PhraseNote> Phrase(const std::string& text, std::size_t from) {
  std::vector<PhraseNote> out;
  static const std::regex item("(L32N(\\d+))?L(\\d+)N(\\d+)");
  const std::string tail = text.substr(from);
  for (std::sregex_iterator it(tail.begin(), tail.end(), item), end; it != end; ++it) {
    const auto& m = *it;
    out.push_back({m[1].matched ? std::stoi(m[2]) : -1, std::stoi(m[3]), std::stoi(m[4])});
  }
  return out;
}

// Room for a few thousand phrases of virtual time.
const HeadlessConfig kLongRun{.untilSeconds = 40000};

class RandomTuneTest : public HeadlessWith<kLongRun> {
 protected:
  void SetUp() override {
    HeadlessWith::SetUp();
    TunePrev() = 0;
  }
};

TEST_F(RandomTuneTest, SilentCallChangesNothing) {
  std::string text = "MBT200";
  int tempo = 300;
  TunePrev() = 40;
  PlayRandomTune(0, 4, text, tempo);
  EXPECT_EQ(text, "MBT200");
  EXPECT_EQ(tempo, 300);
  EXPECT_EQ(TunePrev(), 40);
  EXPECT_TRUE(tones().Events().empty());
}

struct TempoCase {
  int given, kept;
};

TEST_F(RandomTuneTest, TempoIsClampedAndWrittenBack) {
  const TempoCase cases[] = {{20, 32},   {31, 32},   {32, 32},  {200, 200},
                             {255, 255}, {256, 255}, {300, 255}};
  for (const auto& c : cases) {
    std::string text = "MB";
    int tempo = c.given;
    PlayRandomTune(2, 4, text, tempo);
    EXPECT_EQ(tempo, c.kept);
    EXPECT_EQ(text.rfind("MB MN L32N0T" + std::to_string(c.kept) + "L", 0), 0u) << text;
    EXPECT_EQ(tones().State().tempo, c.kept);
  }
}

TEST_F(RandomTuneTest, EmptyTextIsPlayedAndLeftEmpty) {
  std::string text;
  int tempo = 200;
  PlayRandomTune(2, 4, text, tempo);
  EXPECT_EQ(text, "");
  // Foreground (the start value): the call returned after the phrase had sounded.
  EXPECT_GE(tones().Events().size(), 4u);
  EXPECT_DOUBLE_EQ(host().Now(), tones().QueueEnd());
}

TEST_F(RandomTuneTest, StartUpJingleKeepsItsWholeString) {
  std::string text = "MBT200";
  int tempo = 200;
  const double t0 = host().Now();
  PlayRandomTune(2, 4, text, tempo);
  EXPECT_EQ(text.rfind("MBT200 MN L32N0T200", 0), 0u) << text;
  EXPECT_DOUBLE_EQ(host().Now(), t0);  // background
  const auto notes = Phrase(text, 19);
  ASSERT_GE(notes.size(), 4u);
  // The first phrase of a run starts from 0: 23 + a step of 1-5.
  EXPECT_GE(notes[0].note, 24);
  EXPECT_LE(notes[0].note, 28);
  // The text is what was played: one sounding note per grace note and note.
  std::size_t sounded = 0;
  for (const auto& e : tones().Events()) sounded += e.silent ? 0 : 1;
  std::size_t graces = 0;
  for (const auto& n : notes) graces += n.grace >= 0 ? 1 : 0;
  EXPECT_EQ(sounded, notes.size() + graces);
}

TEST_F(RandomTuneTest, PhrasesFollowTheirRules) {
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    SeedRandom(seed);
    TunePrev() = 0;
    for (int phrase = 0; phrase < 3; ++phrase) {
      const int count = phrase == 0 ? 4 : 10;
      const int before = TunePrev();
      std::string text = "MB";
      int tempo = 200;
      PlayRandomTune(2, count, text, tempo);
      const auto notes = Phrase(text, 2 + 13);
      ASSERT_GE(notes.size(), static_cast<std::size_t>(count)) << text;
      int prev = before;
      int counted = 0;
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto& n = notes[i];
        EXPECT_GE(n.note, 23) << text;
        EXPECT_LE(n.note, 55) << text;
        // Small steps, unless the floor at 23 lifted it.
        if (prev >= 23) {
          EXPECT_LE(std::abs(n.note - prev), 5) << text;
        }
        const bool last = i + 1 == notes.size();
        EXPECT_EQ(n.length == 1 && last, last) << text;  // the last note is a whole note
        EXPECT_GE(n.length, 1);
        EXPECT_LE(n.length, 16);
        if (n.grace >= 0) {
          EXPECT_EQ(n.grace, n.note - 12) << text;
        }
        // A note counts unless it rises as one of the last two.
        const bool counts = !(counted + 1 > count - 2 && n.note > prev);
        if (counts) ++counted;
        EXPECT_EQ(n.grace >= 0, counted % 3 == 0) << text << " note " << i;
        prev = n.note;
      }
      EXPECT_EQ(counted, count) << text;
      // The last two notes do not rise.
      const std::size_t k = notes.size();
      EXPECT_LE(notes[k - 1].note, notes[k - 2].note) << text;
      EXPECT_EQ(TunePrev(), notes.back().note);
    }
  }
}

// Nearest whole number, halves to even (independently of the game's helper).
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

TEST_F(RandomTuneTest, FarNoteIsPulledToAStepFromThePrevious) {
  // Find seeds whose first draws are a note of 45 and a step of 2, and others, and check the
  // first note written against the rule, with TunePrev at 30.
  bool sawTheCase = false;
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    SeedRandom(seed);
    int note, length, step;
    do note = Nearest(Rnd() * 20 + 27);
    while (note > 45);
    do length = Nearest(Rnd() * 18 + 1);
    while (length > 16);
    do step = Nearest(Rnd() * 6 + 1);
    while (step > 5);
    (void)length;
    int want = note;
    if (note > 35) want = 30 + step;
    if (note < 25) want = 30 - step;
    if (note == 45 && step == 2) {
      EXPECT_EQ(want, 32);
      sawTheCase = true;
    }
    SeedRandom(seed);
    TunePrev() = 30;
    std::string text = "MB";
    int tempo = 200;
    PlayRandomTune(2, 3, text, tempo);  // the end rules start at the second note
    EXPECT_EQ(Phrase(text, 15).at(0).note, want) << seed;
  }
  EXPECT_TRUE(sawTheCase);
}

}  // namespace
