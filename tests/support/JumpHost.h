// A host that is only a virtual clock: every wait jumps the clock to its deadline, as the
// headless host's does, and no key ever comes. For tests and fuzz targets that drive the
// machine's services without a whole headless host.
#pragma once

#include "platform/Host.h"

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
