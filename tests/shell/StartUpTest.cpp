// Start-up and the end path: the order of the start-up steps as far as a run can see it,
// the error policy, the missing play display, EndProgram with and without a recorded
// failure, and the data-file errors that end the program through the text display.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Ega.h"
#include "platform/Host.h"
#include "shell/Shell.h"
#include "support/CaseNames.h"
#include "support/Headless.h"
#include "ui/Ui.h"

namespace {

const std::string kDisplayError = "< Display mode not supported! >";

std::string TextRow(const Ega& ega, int row) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>(ega.TextChar(row, c));
  return s;
}

bool TextScreenBlankBut(const Ega& ega, int exceptRow) {
  for (int row = 1; row <= 25; ++row) {
    if (row != exceptRow && TextRow(ega, row) != std::string(80, ' ')) return false;
  }
  return true;
}

// ---- No play display --------------------------------------------------------------------------

// Reading any file would end in a data-file error.
const HeadlessConfig kNoPlayDisplay{.dataDir = "no-such-directory", .playDisplay = false};
using NoPlayDisplayTest = HeadlessWith<kNoPlayDisplay>;

// Nothing but the flashed message and the warning; no file is read.
TEST_F(NoPlayDisplayTest, EndsThroughEndProgramWithTheFlashedMessage) {
  EXPECT_EQ(RunWholeProgram(), (Machine::Ending{0, EndedBy::EndProgram}));
  EXPECT_NE(G.ErrNum, 0);
  EXPECT_LT(host().Elapsed(), 5.0);
  EXPECT_EQ(ega().CurrentDisplay(), Display::Text);
  EXPECT_EQ(TextRow(ega(), 23).substr(23, 33), " " + kDisplayError + " ");
  EXPECT_TRUE(TextScreenBlankBut(ega(), 23));
  EXPECT_FALSE(tones().Events().empty());
  // Start-up stopped at the display switch: none of the later start values were set.
  EXPECT_EQ(G.TickDelay, 0);
  EXPECT_EQ(G.TuneLength, 0);
  EXPECT_TRUE(G.MusicText.empty());
  EXPECT_EQ(G.TextWidth, 80);  // written back by the flashing message
  EXPECT_EQ(ega().Foreground(), 7);
  EXPECT_EQ(ega().Background(), 0);
}

// ---- EndProgram -------------------------------------------------------------------------------

class EndProgramTest : public HeadlessTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndProgramTest, FlashesTheMessageOnlyAfterARecordedFailure) {
  const int errNum = GetParam();
  SetDisplay(Display::Play, 0, 0);
  PrintText("left over from the round");
  G.TextWidth = 80;
  G.ErrorText = kDisplayError;
  G.SoundSetting = 0;  // the warning sounds whatever the player chose
  InstallErrorPolicy(&G.ErrNum);
  G.ErrNum = errNum;
  host().SetKeyScript("+10");
  EndProgram();
  EXPECT_EQ(ega().CurrentDisplay(), Display::Text);
  EXPECT_EQ(ega().Foreground(), 7);
  EXPECT_EQ(ega().Background(), 0);
  if (errNum == 0) {
    EXPECT_TRUE(TextScreenBlankBut(ega(), 0));
    EXPECT_TRUE(tones().Events().empty());
    EXPECT_LT(host().Elapsed(), 0.01);
  } else {
    EXPECT_EQ(TextRow(ega(), 23).substr(23, 33), " " + kDisplayError + " ");
    EXPECT_TRUE(TextScreenBlankBut(ega(), 23));
    EXPECT_FALSE(tones().Events().empty());
    // Four showings, three of them followed by 0.75 s and 0.1 s.
    EXPECT_GT(host().Elapsed(), 2.5);
  }
  // The policy is off afterwards: a failure no longer lands in ErrNum.
  PutBlock(10000, 10000, ImageBlock{8, 0, 1, 0, 0, 0, 0, 0}, PutMode::Copy);
  EXPECT_EQ(G.ErrNum, errNum);
}

INSTANTIATE_TEST_SUITE_P(ErrNum, EndProgramTest, ::testing::Values(0, 5, 53),
                         [](const auto& info) { return "ErrNum" + casenames::Number(info.param); });

// ---- The error policy -------------------------------------------------------------------------

using ErrorPolicyTest = HeadlessTest;

// A failing operation is recorded and skipped; the next step still runs; ErrNum is kept.
TEST_F(ErrorPolicyTest, RecordsTheFailureAndCarriesOn) {
  InstallErrorPolicy(&G.ErrNum);
  SetDisplay(Display::Play, 0, 0);
  EXPECT_EQ(G.ErrNum, 0);
  const ImageBlock block{8, 0, 2, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  PutBlock(636, 10, block, PutMode::Copy);  // past the right edge: nothing drawn
  EXPECT_EQ(G.ErrNum, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(ega().PagePixel(0, 636, 10), 0);
  SetPixel(5, 5, 9);
  EXPECT_EQ(ega().PagePixel(0, 5, 5), 9);
  EXPECT_EQ(G.ErrNum, ErrorCode::IllegalFunctionCall);
  RemoveErrorPolicy();
}

// ---- Start-up order and data-file errors ------------------------------------------------------

class DataFileTest : public HeadlessTest {
 protected:
  void SetUp() override { Restart({.dataDir = ScratchDir(), .untilSeconds = 600}); }
  void CopyBuilt(const std::string& name) {
    std::filesystem::copy_file(BuiltDataDir() + "/" + name, ScratchDir() + "/" + name);
  }
  std::string Screen() {
    std::string s;
    for (int row = 1; row <= 25; ++row) s += TextRow(ega(), row) + "\n";
    return s;
  }
};

// Everything before the data file has run when its absence is found: the start values, the
// title tune, the start-up jingle playing in the background.
TEST_F(DataFileTest, MissingDataFileEndsAfterTheStepsBeforeIt) {
  EXPECT_EQ(RunWholeProgram(), (Machine::Ending{1, EndedBy::Error}));
  EXPECT_EQ(G.ErrorText, kDisplayError);
  EXPECT_EQ(G.TickDelay, ToDecimal(0.5));
  EXPECT_EQ(G.SoundSetting, 2);
  EXPECT_EQ(G.TextWidth, 80);
  EXPECT_EQ(G.TuneTempo, 200);
  EXPECT_EQ(G.BatteryFull, 100);
  EXPECT_EQ(G.BatteryCharge, 100);
  EXPECT_GT(G.TuneLength, 0);
  EXPECT_EQ(G.MusicText.rfind("MBT200", 0), 0u);
  EXPECT_GT(G.MusicText.size(), 6u);
  EXPECT_FALSE(tones().Events().empty());
  EXPECT_TRUE(G.MapStart(1).empty());
  EXPECT_EQ(ega().CurrentDisplay(), Display::Text);
  EXPECT_NE(Screen().find("BOTLAB.DAT"), std::string::npos) << Screen();
}

TEST_F(DataFileTest, MissingPictureFileEndsAfterTheDataFileWasRead) {
  CopyBuilt("BOTLAB.DAT");
  EXPECT_EQ(RunWholeProgram(), (Machine::Ending{1, EndedBy::Error}));
  EXPECT_EQ(G.MapStart(1).size(), 80u);
  EXPECT_NE(Screen().find("BOTLAB.DWG"), std::string::npos) << Screen();
}

TEST_F(DataFileTest, ShortDataFileIsRefused) {
  std::ofstream(ScratchDir() + "/BOTLAB.DAT") << "\"only one row\"\n";
  CopyBuilt("BOTLAB.DWG");
  EXPECT_EQ(RunWholeProgram(), (Machine::Ending{1, EndedBy::Error}));
  EXPECT_NE(Screen().find("BOTLAB.DAT"), std::string::npos) << Screen();
}

// The message stays up until a key is pressed.
TEST_F(DataFileTest, AKeyLeavesTheMessage) {
  host().SetKeyScript("+2 x");
  EXPECT_EQ(RunWholeProgram().code, 1);
  EXPECT_LT(host().Elapsed(), 4.0);
  EXPECT_TRUE(host().ScriptFinished());
}

// ---- The random seed ------------------------------------------------------------------------

struct SeedRun {
  double startSeconds;
  int forcedSeed;
};

class SeedTest : public HeadlessTest {
 protected:
  // A run on a host of its own, ended by the missing data file right after the jingle.
  std::string JingleOf(const SeedRun& run) {
    HeadlessConfig c;
    c.startSeconds = run.startSeconds;
    c.seed = run.forcedSeed;
    c.dataDir = "no-such-directory";
    c.untilSeconds = 1;
    HeadlessHost runHost(c);
    Ega runEga;
    ToneQueue runTones(&runHost);
    InstallHost(&runHost, &runEga, &runTones);
    RunWholeProgram();
    const std::string jingle = G.MusicText;
    InstallHost(&host(), &ega(), &tones());
    return jingle;
  }
};

// Only the time of day modulo 100 seconds chooses the sequence, unless the host forces one.
TEST_F(SeedTest, TheSeedIsTheTimeOfDayModulo100) {
  const std::string a = JingleOf({36000.2, -1});
  EXPECT_EQ(JingleOf({36100.3, -1}), a);
  EXPECT_EQ(JingleOf({43199.6, -1}), a);  // rounds to 43200
  EXPECT_NE(JingleOf({36037.2, -1}), a);
  EXPECT_EQ(JingleOf({36037.2, 0}), a);
  EXPECT_EQ(JingleOf({50000.0, 37}), JingleOf({36037.2, -1}));
}

}  // namespace
