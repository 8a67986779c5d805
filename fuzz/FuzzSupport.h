// What the fuzz targets share: a failed check that stops the fuzzer at once, and a host
// whose clock jumps to each deadline, as the headless host's does.
#pragma once

#include "platform/Host.h"

// Stops the run where the check failed, so that libFuzzer keeps the input.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class JumpHost : public Host {
 public:
  explicit JumpHost(double startSeconds = 0) : now_(startSeconds) {}
  double Now() override { return now_; }
  void WaitUntil(double deadline, bool) override {
    if (deadline > now_) now_ = deadline;
  }
  void BeforePoll(bool) override {}

 private:
  double now_;
};
