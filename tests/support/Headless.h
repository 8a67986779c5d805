// A test fixture that runs the game's code on a fresh headless host: a new emulated card, a
// new tone queue, a virtual clock and an empty game state for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Ega.h"
#include "platform/ToneQueue.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/GameState.h"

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
  Ega& ega() { return *ega_; }
  ToneQueue& tones() { return *tones_; }

 private:
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Ega> ega_;
  std::unique_ptr<ToneQueue> tones_;
  std::string scratch_;
};
