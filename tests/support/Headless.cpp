// The HeadlessTest fixture: every test starts on a new headless machine and an empty game
// state.
#include "support/Headless.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "shell/Shell.h"

const HeadlessConfig kBuiltData{.dataDir = BOTLAB_BUILD_DIR};

void HeadlessTest::SetUp() {
  machine_.reset();  // Restart builds afresh without tearing down first
  host_ = std::make_unique<HeadlessHost>(config_);
  machine_ = std::make_unique<Machine>(*host_);
  // What lives for a whole run of the program starts afresh for every test.
  ResetProgram();
}

void HeadlessTest::TearDown() {
  machine_.reset();
  host_.reset();
  if (!scratch_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
    scratch_.clear();
  }
}

void HeadlessTest::Restart(HeadlessConfig config) {
  config_ = std::move(config);
  HeadlessTest::SetUp();
}

Machine::Ending HeadlessTest::RunWholeProgram() { return machine_->Run(RunProgram); }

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
