// The services' error policy and their files: a failing operation records its code where the
// policy points and changes nothing else; data files are read whole and byte for byte.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/Headless.h"

namespace {

// The base SetUp runs before the switch to the play display. Every test of this fixture then
// starts on page 0, with x running from 0 to 639 and y from 0 to 349.
class ServicesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetDisplay(Display::Play, 0, 0);
  }
};

struct Failure {
  const char* what;
  // A plain function pointer takes only lambdas without captures, so each case has to build what
  // it needs inside its own body.
  void (*call)();
  bool fails;
};

TEST_F(ServicesTest, FailuresAreRecordedThroughThePolicy) {
  const std::vector<Failure> cases = {
      {"pixel left of the screen", [] { SetPixel(-1, 0, 15); }, true},
      {"pixel below the screen", [] { SetPixel(0, 350, 15); }, true},
      {"pixel inside", [] { SetPixel(639, 349, 15); }, false},
      {"line past the right edge", [] { DrawLine(600, 10, 640, 10, 15); }, true},
      {"box inside", [] { DrawBox(0, 0, 639, 349, 15); }, false},
      {"fill from outside", [] { FloodFill(700, 10, 4, 15); }, true},
      {"block put past the edge",
       [] {
         // The capture lies inside the screen, so the error is expected from the put: a block
         // about 16 pixels wide placed at x 630 runs past column 639.
         ImageBlock b;
         CaptureBlock(0, 0, 15, 15, b);
         PutBlock(630, 0, b, PutMode::Copy);
       },
       true},
      {"page 2 does not exist", [] { SetDisplay(Display::Play, 2, 0); }, true},
  };
  for (const Failure& c : cases) {
    int errNum = 0;
    InstallErrorPolicy(&errNum);
    c.call();
    EXPECT_EQ(errNum, c.fails ? ErrorCode::IllegalFunctionCall : 0) << c.what;
    // The policy holds the address of errNum, which dies with this round of the loop, so it has to
    // be removed first. EXPECT_EQ does not return on a mismatch, so this line is still reached.
    RemoveErrorPolicy();
  }
}

TEST_F(ServicesTest, WithoutThePolicyAFailureChangesNoVariable) {
  int errNum = 0;
  InstallErrorPolicy(&errNum);
  RemoveErrorPolicy();
  // errNum is still alive here, so a write through a pointer kept after the removal would show up
  // as a nonzero value.
  SetPixel(-5, -5, 1);
  EXPECT_EQ(errNum, 0);
}

TEST_F(ServicesTest, TheLastFailureWins) {
  int errNum = 0;
  InstallErrorPolicy(&errNum);
  RaiseError(ErrorCode::FileNotFound);
  SetPixel(10, 10, 3);  // success leaves the code alone
  EXPECT_EQ(errNum, ErrorCode::FileNotFound);
  SetPixel(-1, 10, 3);
  EXPECT_EQ(errNum, ErrorCode::IllegalFunctionCall);
  RemoveErrorPolicy();
}

TEST_F(ServicesTest, FailedDrawingDrawsNothing) {
  int errNum = 0;
  InstallErrorPolicy(&errNum);
  // The line starts inside the screen and leaves it at x 640. Had it been clipped instead of
  // refused, pixels 630 to 639 would be lit.
  DrawLine(630, 5, 645, 5, 12);
  RemoveErrorPolicy();
  for (int x = 625; x < 640; ++x) EXPECT_EQ(GetPixel(x, 5), 0) << x;
  EXPECT_EQ(GetPixel(640, 5), -1);  // reading off the screen answers -1 and is no error
  EXPECT_EQ(errNum, ErrorCode::IllegalFunctionCall);
}

const HeadlessConfig kNoPlayDisplay{.playDisplay = false};
using NoPlayDisplayTest = HeadlessWith<kNoPlayDisplay>;

TEST_F(NoPlayDisplayTest, ThePlayDisplayCannotBeSet) {
  int errNum = 0;
  InstallErrorPolicy(&errNum);
  // Setting the title display first gives the refused switch a known display to leave in place.
  SetDisplay(Display::Title);
  EXPECT_EQ(errNum, 0);
  SetDisplay(Display::Play, 0, 1);
  EXPECT_EQ(errNum, ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(ega().CurrentDisplay(), Display::Title);  // the failed switch left it as it was
  RemoveErrorPolicy();
}

using DataFileTest = HeadlessTest;

TEST_F(DataFileTest, FilesAreReadWholeAndUnchanged) {
  const std::string dir = ScratchDir();
  Restart({.dataDir = dir});
  struct Case {
    std::string name;
    std::string content;
  };
  // The second content needs its explicit length of 11, since a string built from the bare literal
  // would end at the first NUL, after one byte.
  const std::vector<Case> cases = {
      {"BOTLAB.DAT", "row one\r\nrow two\r\n\x1a"},
      {"BOTLAB.DWG", std::string("\xfd\x00\x00\x00\x00\x04\x00\x01\x00\x01\x00", 11)},
      {"EMPTY", ""},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before it is read.
    std::ofstream(dir + "/" + c.name, std::ios::binary) << c.content;
    // Old bytes in the vector must be replaced, not appended to; the empty file has to leave it
    // empty.
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(ReadDataFile(c.name, bytes, 1 << 20)) << c.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.content) << c.name;
    EXPECT_EQ(DataFilePath(c.name), dir + "/" + c.name);
  }
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(ReadDataFile("MISSING.DAT", bytes, 100));
}

TEST_F(DataFileTest, ReadsNoMoreThanItsLimit) {
  const std::string dir = ScratchDir();
  Restart({.dataDir = dir});
  // Longer than the blocks the file is read in, so that a limit inside the second block
  // and one past the end are both met.
  std::string content(200 * 1024, 'a');
  // The pattern repeats only every 7 * 251 = 1757 bytes, so a block read twice or put in the wrong
  // place would not match.
  for (std::size_t i = 0; i < content.size(); i += 7) content[i] = static_cast<char>(i % 251);
  std::ofstream(dir + "/BIG", std::ios::binary) << content;
  for (const std::size_t limit :
       {std::size_t{0}, std::size_t{1}, std::size_t{70000}, content.size(), content.size() + 1}) {
    std::vector<std::uint8_t> bytes = {9};
    ASSERT_TRUE(ReadDataFile("BIG", bytes, limit)) << limit;
    // substr stops at the end of the content, so the limit of 204801 expects all 204800 bytes.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content.substr(0, limit)) << limit;
  }
}

TEST_F(DataFileTest, AFolderIsNoFile) {
  const std::string dir = ScratchDir();
  // The name exists, so a check for existence alone would not be enough to refuse it.
  std::filesystem::create_directory(dir + "/BOTLAB.DAT");
  Restart({.dataDir = dir});
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(ReadDataFile("BOTLAB.DAT", bytes, 100));
}

}  // namespace
