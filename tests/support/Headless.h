// A test fixture that runs the game's code on a fresh headless machine: a new emulated card,
// a new tone queue, a virtual clock and an empty game state for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/Machine.h"
#include "hosts/headless/HeadlessHost.h"
#include "state/GameState.h"

class HeadlessTest : public ::testing::Test {
 protected:
  // Builds the host from config() (override it to change the configuration).
  void SetUp() override;
  void TearDown() override;
  virtual HeadlessConfig config() const;

  // The built game data (BOTLAB.DAT, BOTLAB.DWG in the build tree).
  static std::string BuiltDataDir();
  // A scratch directory for fixture files, emptied for each test.
  std::string ScratchDir();

  HeadlessHost& host() { return *host_; }
  Machine& machine() { return *machine_; }
  Ega& ega() { return machine_->ega(); }
  ToneQueue& tones() { return machine_->tones(); }

  // The whole program on this machine, as the window and the simulator run it.
  Machine::Ending RunWholeProgram();

 private:
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> machine_;
  std::string scratch_;
};
