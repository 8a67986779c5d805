// The game's sound effects: short runs of plain tones with their pitches and lengths built in.
#include <cmath>

#include "platform/Random.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "sound/Sound.h"

namespace {

constexpr int kRest = 32767;

// A random whole frequency from n to n + 99.
int RandomPitch(int n) { return n + static_cast<int>(std::floor(Rnd() * 100)); }

int Rounded(double f) { return static_cast<int>(RoundHalfEven(f)); }

}  // namespace

void PlayWarning(float SoundLevel) {
  if (!(SoundLevel > 0)) return;
  Tone(2700, 0.1);
  Tone(kRest, 0.3);
  Tone(2000, 1.2);
  Tone(kRest, 0.7);
  Tone(2500, 1.2);
  Tone(kRest, 0.7);
  Tone(2000, 1.2);
  Tone(kRest, 0.7);
  Tone(2500, 1.2);
  Tone(kRest, 0.7);
}

void PlayBeeps(float SoundLevel, double Count) {
  if (!(SoundLevel > 0)) return;
  for (int i = 1; i <= Count; ++i) {
    Tone(2000, 0.8);
    Tone(kRest, 1.4);
  }
}

void PlayBoxBuzz(float SoundLevel, double Count) {
  if (!(SoundLevel > 0)) return;
  for (int i = 1; i <= Count; ++i) {
    Tone(110, 0.4);
    Tone(125, 0.2);
    Tone(150, 0.2);
    Tone(175, 0.2);
    Tone(200, 3.0);
    Tone(300, 0.2);
    Tone(kRest, 0.2);
  }
}

void PlayClang(float SoundLevel, int& Pitch) {
  if (!(SoundLevel > 0)) return;
  if (Pitch < -40) {
    Pitch = -40;
  } else if (Pitch > 2500) {
    Pitch = 2500;
  }
  Tone(Pitch + 100, 0.3);
  Tone(124, 0.5);
  Tone(3200, 0.4);
  Tone(126, 0.4);
  Tone(3200, 0.4);
  Tone(130, 0.3);
  Tone(3200, 0.3);
  Tone(124, 0.2);
}

void PlayBounce(float SoundLevel, int A, int B) {
  if (!(SoundLevel > 0)) return;
  const int base = (A + B) * 10;
  Tone(base + 1700, 0.05);
  Tone(base + 1435, 2.0);
  Tone(kRest, 2.0);
  Tone(base + 1440, 1.25);
  Tone(kRest, 1.5);
  Tone(base + 1450, 0.7);
  Tone(kRest, 0.5);
  Tone(base + 1575, 0.3);
  Tone(kRest, 0.3);
  Tone(base + 1800, 0.1);
}

// The sweeps step through the pitches: the value for pass k is worked out from the start
// rather than summed, so an end that is reached exactly is played. A step of the wrong sign
// plays nothing.
void PlaySweepDown(float SoundLevel, double& Step) {
  if (Step == 0) Step = 10;
  if (!(SoundLevel > 0) || !(Step > 0)) return;
  for (long k = 0;; ++k) {
    const double f = 2200 - static_cast<double>(k) * Step;
    if (f < 1000 - 1e-9) break;
    Tone(Rounded(f), 50 / f);
  }
}

void PlaySweepUp(float SoundLevel, double& Step) {
  if (Step == 0) Step = 10;
  if (!(SoundLevel > 0) || !(Step > 0)) return;
  for (long k = 0;; ++k) {
    const double f = 1000 + static_cast<double>(k) * Step;
    if (f > 2200 + 1e-9) break;
    Tone(Rounded(f), 50 / f);
  }
}

void PlayBreakdown(float SoundLevel, double Count) {
  if (!(SoundLevel > 0)) return;
  for (int i = 1; i <= Count * 2; ++i) {
    Tone(RandomPitch(150), 0.1);
    Tone(RandomPitch(350), 0.1);
    Tone(kRest, 0.1);
    Tone(RandomPitch(150), 0.1);
    Tone(kRest, 0.1);
    Tone(RandomPitch(550), 0.1);
    Tone(kRest, 0.5 + Rnd());
  }
}
