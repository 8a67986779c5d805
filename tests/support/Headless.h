// A test fixture that runs the game's code on a fresh headless machine: a new emulated card,
// a new tone queue, a virtual clock and an empty game state for every test. The machine is
// built from the fixture's configuration: the default one, one a suite passes for all its
// tests (HeadlessWith), or one a test gives once it is running (Restart).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "state/GameState.h"

class HeadlessTest : public ::testing::Test {
 public:
  // The built game data (BOTLAB.DAT, BOTLAB.DWG in the build tree).
  static std::string BuiltDataDir();

 protected:
  explicit HeadlessTest(HeadlessConfig config = {}) : config_(std::move(config)) {}

  // Builds the host and the machine from the configuration.
  void SetUp() override;
  void TearDown() override;
  // Builds the machine afresh on `config`, for a configuration known only once the test
  // runs (its parameter, a scratch folder): the old machine and the program's state are gone.
  void Restart(HeadlessConfig config);

  // A scratch directory for fixture files, emptied for each test.
  std::string ScratchDir();

  HeadlessHost& host() { return *host_; }
  Machine& machine() { return *machine_; }
  Ega& ega() { return machine_->ega(); }
  ToneQueue& tones() { return machine_->tones(); }

  // The whole program on this machine, as the window and the simulator run it.
  Machine::Ending RunWholeProgram();

 private:
  HeadlessConfig config_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> machine_;
  std::string scratch_;
};

// A suite whose machine differs from the default one only in its configuration:
//   const HeadlessConfig kMidnight{.startSeconds = 86400.0 - 0.3};
//   using MidnightTest = HeadlessWith<kMidnight>;
template <const HeadlessConfig& kConfig>
class HeadlessWith : public HeadlessTest {
 protected:
  HeadlessWith() : HeadlessTest(kConfig) {}
};

// The built game data (BOTLAB.DAT, BOTLAB.DWG in the build tree), otherwise the default.
extern const HeadlessConfig kBuiltData;
