// The running host, card and tone queue, and the PC's keyboard buffer.
#include "platform/Host.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

Host* gHost = nullptr;
Ega* gEga = nullptr;
ToneQueue* gTones = nullptr;

[[noreturn]] void NothingInstalled(const char* what) {
  std::fprintf(stderr, "botlab: no %s installed\n", what);
  std::abort();
}

// The BIOS keeps a ring of 16 slots and leaves one free to tell full from empty, so it
// holds 15 keystrokes; a key pressed while it is full is dropped.
constexpr std::size_t kKeyboardSlots = 16;
std::array<std::string, kKeyboardSlots> gKeys;
std::size_t gHead = 0;  // next keystroke to read
std::size_t gTail = 0;  // next free slot

}  // namespace

std::int64_t ClockTickAt(double seconds) {
  return static_cast<std::int64_t>(std::floor(seconds * kTicksPerSecond));
}

double ClockTickStart(std::int64_t tick) {
  double t = static_cast<double>(tick) / kTicksPerSecond;
  while (ClockTickAt(t) < tick) t = std::nextafter(t, INFINITY);
  return t;
}

Host& CurrentHost() {
  if (gHost == nullptr) NothingInstalled("host");
  return *gHost;
}

Ega& CurrentEga() {
  if (gEga == nullptr) NothingInstalled("display card");
  return *gEga;
}

ToneQueue& CurrentToneQueue() {
  if (gTones == nullptr) NothingInstalled("tone generator");
  return *gTones;
}

void InstallHost(Host* host, Ega* ega, ToneQueue* tones) {
  gHost = host;
  gEga = ega;
  gTones = tones;
}

void PushKeystroke(const std::string& keystroke) {
  if (keystroke.empty()) return;
  const std::size_t next = (gTail + 1) % kKeyboardSlots;
  if (next == gHead) return;  // full: the key is lost
  gKeys[gTail] = keystroke;
  gTail = next;
}

bool KeyboardBufferEmpty() { return gHead == gTail; }

void ClearKeyboardBuffer() { gHead = gTail = 0; }

// Takes the oldest keystroke out of the buffer, "" when there is none (used by PollKey).
std::string PopKeystroke() {
  if (gHead == gTail) return {};
  std::string key = std::move(gKeys[gHead]);
  gKeys[gHead].clear();
  gHead = (gHead + 1) % kKeyboardSlots;
  return key;
}
