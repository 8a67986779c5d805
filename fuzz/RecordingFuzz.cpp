// libFuzzer target for the reader of session recordings: any bytes are either refused with a
// short one-line reason or read into a recording whose numbers stay within their bounds, and
// an accepted recording's clock and keys play through a replay without crashing, hanging or
// reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "hosts/HostKeys.h"
#include "hosts/Recording.h"
#include "hosts/SessionHosts.h"
#include "platform/Host.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Recording recording;
  std::string error;
  if (!ReadRecording(text, recording, error)) {
    Check(!error.empty() && error.find('\n') == std::string::npos && error.size() < 200);
    return 0;
  }
  Check(error.empty());
  Check(recording.header.clockStart >= 0 && recording.header.clockStart < 86400);
  for (const RecordedKey& k : recording.keys) {
    Check(k.poll <= recording.polls && !k.keystroke.empty() && k.keystroke.size() <= 2);
  }
  for (const RecordedShot& s : recording.shots) {
    Check(s.name.find('/') == std::string::npos && s.name[0] != '.');
  }

  // Plays the clock and the keys as the game would read them, a bounded number of times.
  JumpHost inner;
  HostKeys keys;
  ReplayHost replay(inner, keys, recording, nullptr);
  std::int64_t last = ClockTickAt(recording.header.clockStart);
  try {
    for (int i = 0; i < 20000; ++i) {
      const std::int64_t tick = replay.ClockTick();
      Check(tick >= last);
      last = tick;
      replay.BeforePoll(true);
      ClearKeyboardBuffer();
    }
  } catch (const RunStopped&) {
    Check(replay.Finished());
  }
  ClearKeyboardBuffer();
  return 0;
}
