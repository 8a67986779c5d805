// The include rule of src/ (scripts/check-includes.sh): the tree as it stands keeps it, and a
// new include that runs up a layer, past the machine's allowed headers or across the hosts
// is refused by name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Files.h"

namespace {

// The script is run from the source tree itself, so these tests hold no second copy of the layer
// table: a change to the rule there shows up as a changed exit code or message here.
const std::string kScript = std::string(BOTLAB_SOURCE_DIR) + "/scripts/check-includes.sh";

// The code stays -1 for a run that did not exit normally, which matches neither the 0 nor the 1
// the tests expect.
struct CheckResult {
  int code = -1;
  std::string output;
};

// Runs the script through the shell on the tree at `root`, with its output caught in a temporary
// file. The file's name holds the process id, so test processes running at once do not overwrite
// each other's. Calls within one process share the name and must follow one another.
CheckResult Check(const std::string& root) {
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("botlab-includes-" + std::to_string(::getpid()) + ".txt"))
                              .string();
  // `2>&1` has to stand after the redirection to the file: the other way round, standard error
  // would still go to the test's own output and be missing from the result.
  const std::string command = Quote(kScript) + " " + Quote(root) + " > " + Quote(out) + " 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it is unpacked first. The output is
  // read here, before the file is removed below.
  CheckResult run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
  std::filesystem::remove(out);
  return run;
}

TEST(IncludeRule, TheSourceTreeKeepsIt) {
  const CheckResult run = Check(BOTLAB_SOURCE_DIR);
  EXPECT_EQ(run.code, 0) << run.output;
}

// A small tree of every layer that keeps the rule, and one file added to it.
class IncludeRuleTree : public ::testing::Test {
 protected:
  // The folder's name joins the process id and the test's name, so each test of the fixture has
  // its own tree. Anything left under that name by an earlier run is cleared first, since a stray
  // file could change the verdict.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("botlab-includes-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    // Some includes name headers this tree does not hold, such as platform/Rounding.h and
    // hosts/sdl/SdlHost.h, and it is still expected to pass.
    Write("src/platform/Services.h", "#include <string>\n");
    Write("src/platform/Ega.h", "");
    Write("src/platform/KeyScript.h", "");
    Write("src/platform/Glyphs.cpp", "#include \"Glyphs.inc\"\n");
    Write("src/sound/Sound.h", "#include \"state/GameState.h\"\n");
    Write("src/ui/Ui.h", "#include \"platform/Rounding.h\"\n#include \"sound/Sound.h\"\n");
    Write("src/world/World.h", "#include \"ui/Ui.h\"\n");
    Write("src/assets/Assets.h", "#include \"ui/Ui.h\"\n");
    Write("src/play/Play.h", "#include \"assets/Assets.h\"\n#include \"world/World.h\"\n");
    Write("src/state/GameState.h", "#include \"platform/Services.h\"\n");
    Write("src/shell/Shell.cpp", "#include \"play/Play.h\"\n");
    // The autopilot may include platform/KeyScript.h; the same include from the shell is one of
    // the refused cases below.
    Write("src/autopilot/Autopilot.cpp",
          "#include \"platform/KeyScript.h\"\n#include \"state/GameState.h\"\n");
    Write("src/hosts/Machine.h", "#include \"platform/Ega.h\"\n");
    // PushKeystroke is allowed in this file, while the same call in a host's own file is refused
    // below.
    Write("src/hosts/HostKeys.cpp", "void T() { PushKeystroke(k); }\n");
    Write("src/hosts/sdl/SdlMain.cpp",
          "#include <SDL.h>\n#include \"autopilot/Autopilot.h\"\n#include \"hosts/Machine.h\"\n"
          "#include \"hosts/sdl/SdlHost.h\"\n#include \"hosts/window/Overlay.h\"\n"
          "#include \"shell/Shell.h\"\n");
    Write("src/hosts/window/Overlay.cpp",
          "#include \"hosts/Machine.h\"\n#include \"hosts/window/Overlay.h\"\n");
    Write("src/hosts/web/WebHost.cpp", "#include <emscripten.h>\n#include \"hosts/Machine.h\"\n");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Makes the missing folders and replaces a file already there. The stream is a temporary, closed
  // at the end of its statement, so the script finds the whole text on disk.
  void Write(const std::string& path, const std::string& text) {
    const std::filesystem::path file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // The `::` is needed: inside the class this member hides the free function of the same name.
  CheckResult Check() { return ::Check(root_.string()); }

  std::filesystem::path root_;
};

// The ground for the refusals below: as the bare tree passes, a refusal there comes from the added
// file.
TEST_F(IncludeRuleTree, KeptByEveryLayer) {
  const CheckResult run = Check();
  EXPECT_EQ(run.code, 0) << run.output;
}

// Adds one file at a time, expects exit code 1 and the fault's words, then takes the file out
// again. A case's file must not be one that SetUp writes, or the clean-up would delete part of the
// tree for the cases after it.
TEST_F(IncludeRuleTree, RefusesEachBreakByName) {
  struct Case {
    const char* what;
    std::string file, text;
    std::string named;  // a piece of the line that must name the fault
  };
  const std::vector<Case> cases = {
      {"the machine includes the game", "src/platform/Host.cpp", "#include \"shell/Shell.h\"\n",
       "src/platform/Host.cpp:1: includes \"shell/Shell.h\": platform may not include shell"},
      {"one game layer up", "src/world/Lifts.cpp", "\n#include \"play/Play.h\"\n",
       "src/world/Lifts.cpp:2: includes \"play/Play.h\": world may not include play"},
      {"the record includes the game", "src/state/GameState.cpp", "#include \"sound/Sound.h\"\n",
       "state may not include sound"},
      {"the record past its machine headers", "src/state/Dump.cpp", "#include \"platform/Ega.h\"\n",
       "state reaches the machine only through"},
      {"the sound includes the ui", "src/sound/Tune.cpp", "#include \"ui/Ui.h\"\n",
       "sound may not include ui"},
      {"the shell includes a host", "src/shell/Shell2.cpp", "#include \"hosts/Machine.h\"\n",
       "shell may not include hosts"},
      {"the autopilot includes a host", "src/autopilot/Plan.cpp", "#include \"hosts/KeyFeed.h\"\n",
       "autopilot may not include hosts"},
      {"the game past its machine headers", "src/play/Draw.cpp", "#include \"platform/Ega.h\"\n",
       "play reaches the machine only through"},
      {"the game into the key scripts", "src/shell/Keys.cpp", "#include \"platform/KeyScript.h\"\n",
       "shell reaches the machine only through"},
      {"one host into another", "src/hosts/web/WebMain.cpp", "#include \"hosts/sdl/SdlHost.h\"\n",
       "web may not include the host in hosts/sdl/"},
      {"the page into the window's room", "src/hosts/web/WebHost.h",
       "#include \"hosts/window/Settings.h\"\n",
       "web may not include the window's room hosts/window/"},
      {"shared host code into the window's room", "src/hosts/Demo.cpp",
       "#include \"hosts/window/Overlay.h\"\n",
       "the shared host code may not include the window's room hosts/window/"},
      {"the window's room into its host", "src/hosts/window/Letterbox.cpp",
       "#include \"hosts/sdl/SdlHost.h\"\n", "window may not include the host in hosts/sdl/"},
      {"SDL in the window's room", "src/hosts/window/Settings.cpp", "#include <SDL.h>\n",
       "includes SDL outside src/hosts/sdl/"},
      {"shared host code into a host", "src/hosts/KeyFeed.cpp",
       "#include \"hosts/headless/HeadlessHost.h\"\n",
       "the shared host code may not include the host in hosts/headless/"},
      {"SDL outside its host", "src/hosts/FramePacer.cpp", "#include <SDL.h>\n",
       "includes SDL outside src/hosts/sdl/"},
      {"Emscripten outside the page", "src/hosts/sdl/Web.cpp", "#include <emscripten.h>\n",
       "includes Emscripten outside src/hosts/web/"},
      {"a host pushing keys itself", "src/hosts/headless/HeadlessHost.cpp",
       "void B() { PushKeystroke(k); }\n", "pushes a keystroke itself"},
      {"a folder of no layer", "src/extras/Thing.h", "", "src/extras/: a folder of no layer"},
      {"an include of nothing in src", "src/ui/Keyboard.cpp", "#include \"third/Party.h\"\n",
       "which is no file of src/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file, c.text);
    const CheckResult run = Check();
    // EXPECT rather than ASSERT, so that a failed case still reaches the clean-up and the
    // remaining cases run.
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    std::filesystem::remove(root_ / c.file);
    // A folder made just for the case goes too, as src/extras/ is a fault by itself. One level is
    // enough, because the cases add no deeper new folders.
    if (std::filesystem::is_empty(root_ / std::filesystem::path(c.file).parent_path())) {
      std::filesystem::remove(root_ / std::filesystem::path(c.file).parent_path());
    }
  }
  EXPECT_EQ(Check().code, 0);  // every case taken out again
}

}  // namespace
