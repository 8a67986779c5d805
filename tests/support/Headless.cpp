// The HeadlessTest fixture: every test starts on a new headless host, a new card, a new tone
// queue, an empty keyboard buffer and an empty game state.
#include "support/Headless.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/Host.h"
#include "platform/Random.h"
#include "sound/Sound.h"
#include "ui/Ui.h"

void HeadlessTest::SetUp() {
  host_ = std::make_unique<HeadlessHost>(config());
  ega_ = std::make_unique<Ega>();
  tones_ = std::make_unique<ToneQueue>(host_.get());
  InstallHost(host_.get(), ega_.get(), tones_.get());
  RemoveErrorPolicy();
  ClearKeyboardBuffer();
  SeedRandom(0);
  // What lives for a whole run of the program starts afresh for every test.
  ResetPaceClock();
  TunePrev() = 0;
  G = GameState{};
}

void HeadlessTest::TearDown() {
  RemoveErrorPolicy();
  ClearKeyboardBuffer();
  InstallHost(nullptr, nullptr, nullptr);
  tones_.reset();
  ega_.reset();
  host_.reset();
  if (!scratch_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
    scratch_.clear();
  }
}

HeadlessConfig HeadlessTest::config() const { return HeadlessConfig{}; }

std::string HeadlessTest::BuiltDataDir() { return BOTLAB_BUILD_DIR; }

std::string HeadlessTest::ScratchDir() {
  if (scratch_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "botlab-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a scratch directory";
      return ".";
    }
    scratch_ = pattern;
  }
  return scratch_;
}
