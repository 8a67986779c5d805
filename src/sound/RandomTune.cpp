// Made-up melodies: a phrase of random notes with small steps, grace notes an octave below,
// no rise at the end and a long last note, appended to a music string and played.
#include <string>

#include "platform/Random.h"
#include "platform/Rounding.h"
#include "platform/Services.h"
#include "sound/Sound.h"

namespace {

int tunePrev = 0;

// Rnd() * span + base, rounded, drawn again while above `most`.
int Draw(double span, double base, int most) {
  int value = 0;
  do {
    value = static_cast<int>(RoundHalfEven(Rnd() * span + base));
  } while (value > most);
  return value;
}

}  // namespace

int& TunePrev() { return tunePrev; }

void PlayRandomTune(float SoundLevel, int Count, std::string& Text, int& Tempo) {
  if (!(SoundLevel > 0)) return;
  const bool wasEmpty = Text.empty();
  if (Tempo < 32) {
    Tempo = 32;
  } else if (Tempo > 255) {
    Tempo = 255;
  }
  Text += " MN L32N0T" + std::to_string(Tempo);
  for (int i = 1; i <= Count; ++i) {
    int note = Draw(20, 27, 45);
    int length = Draw(18, 1, 16);
    const int step = Draw(6, 1, 5);
    if (note > tunePrev + 5) note = tunePrev + step;
    if (note < tunePrev - 5) note = tunePrev - step;
    if (note < 23) {
      note = 23 + step;
    } else if (note > 55) {
      note = 55;
    }
    if (i > Count - 2) {
      if (note > tunePrev) --i;  // a rising note near the end does not count
      if (i == Count) length = 1;
    }
    tunePrev = note;
    if (i % 3 == 0) Text += "L32N" + std::to_string(note - 12);
    Text += "L" + std::to_string(length) + "N" + std::to_string(note);
  }
  Music(Text);
  if (wasEmpty) Text.clear();
}
