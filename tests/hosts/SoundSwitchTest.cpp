// The one sound switch: the game's question and F2 as one setting, for every remembered
// state, answer and device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/SoundSwitch.h"

namespace {

struct SwitchCase {
  const char* name;
  bool remembered;  // mute remembered from an earlier run (or --mute)
  bool device;
  std::vector<std::string> steps;  // "F2", "Y", "N" or "demo Y" (the autopilot's), in order
  bool muted;                      // what the audio path is told at the end
  bool gameSilent;
  std::string lastNote;  // the note of the last F2, "" when there was none
};

TEST(SoundSwitchTest, QuestionAndF2AreOneSetting) {
  const std::string off = "Sound off (F2 turns it on)";
  const std::string refused = "The game's sound is off for this run (you answered N)";
  const std::string none = "No sound device: the game plays silently";
  const std::vector<SwitchCase> cases = {
      {"yes sounds", false, true, {"Y"}, false, false, ""},
      {"yes clears a remembered mute", true, true, {"Y"}, false, false, ""},
      {"mute after yes", true, true, {"Y", "F2"}, true, false, off},
      {"F2 at the title, then yes", false, true, {"F2", "Y"}, false, false, off},
      {"no keeps the remembered mute", true, true, {"N"}, true, true, ""},
      {"F2 after no says why", false, true, {"N", "F2"}, false, true, refused},
      {"F2 after no changes nothing", true, true, {"N", "F2", "F2"}, true, true, refused},
      {"F2 without a device", false, false, {"F2"}, false, false, none},
      {"no device, after yes", false, false, {"Y", "F2"}, false, false, none},
      {"on again", false, true, {"Y", "F2", "F2"}, false, false, "Sound on"},
      {"the demo's yes keeps the mute", true, true, {"demo Y"}, true, false, ""},
      {"F2 lifts it in the demo", true, true, {"demo Y", "F2"}, false, false, "Sound on"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoundSwitch sound(c.remembered, c.device);
    std::string note;
    for (const std::string& step : c.steps) {
      if (step == "F2") {
        note = sound.Toggle();
      } else {
        sound.Answered(step != "N", step != "demo Y");
      }
    }
    EXPECT_EQ(sound.Muted(), c.muted);
    EXPECT_EQ(sound.Remembered(), c.muted);
    EXPECT_EQ(sound.GameSilent(), c.gameSilent);
    EXPECT_EQ(note, c.lastNote);
    if (!c.device) {
      EXPECT_EQ(note.find("Sound on"), std::string::npos);
    }
  }
}

TEST(SoundSwitchTest, RememberedMuteShowsOnlyWhileTheQuestionWaits) {
  SoundSwitch muted(true, true);
  EXPECT_NE(muted.QuestionNote().find("muted"), std::string::npos);
  EXPECT_NE(muted.QuestionNote().find("Y"), std::string::npos);
  muted.Toggle();  // F2 at the title: sound on again, nothing to tell
  EXPECT_EQ(muted.QuestionNote(), "");
  muted.Toggle();
  EXPECT_NE(muted.QuestionNote(), "");
  muted.Answered(false);
  EXPECT_EQ(muted.QuestionNote(), "");

  EXPECT_EQ(SoundSwitch(false, true).QuestionNote(), "");
}

}  // namespace
