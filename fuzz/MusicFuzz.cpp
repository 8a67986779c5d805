// libFuzzer target for the music language: any bytes, read as one music string or as several
// in a row (the player's state carrying over), must parse without crashing, hanging or
// reading out of bounds, give notes that make sense, and play through the tone queue on a
// virtual clock.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Host.h"
#include "platform/MusicParser.h"
#include "platform/ToneQueue.h"

namespace {

void CheckState(const MusicState& s) {
  Check(s.tempo >= 32 && s.tempo <= 255);
  Check(s.octave >= 0 && s.octave <= 6);
  Check(s.length >= 1 && s.length <= 64);
}

void CheckNote(const MusicNote& n) {
  // The longest note: a whole note at tempo 32 with any number of dots is under 15 s.
  const double whole = n.soundSeconds + n.silentSeconds;
  Check(std::isfinite(whole) && whole > 0 && whole < 15);
  Check(n.soundSeconds >= 0 && n.silentSeconds >= 0);
  Check(n.frequency == 0 || (n.frequency >= 65 && n.frequency <= 7902));
  Check(n.frequency != 0 || n.soundSeconds == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // One string from the start values.
  MusicState state;
  const auto notes = ParseMusic(text, state);
  CheckState(state);
  Check(notes.size() <= size);
  for (const auto& n : notes) CheckNote(n);

  // The same bytes cut at each line end into strings played one after another.
  JumpHost host(36000);  // ten in the morning, far from midnight
  ToneQueue queue(&host);
  std::size_t from = 0;
  while (from <= size) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = size;
    queue.Music(std::string(text.substr(from, end - from)));
    CheckState(queue.State());
    from = end + 1;
  }
  // Everything sounded in order, without overlaps.
  double t = 0;
  for (const ToneEvent& e : queue.Events()) {
    Check(e.start >= t - 1e-9 && e.length > 0);
    t = e.start + e.length;
  }
  Check(queue.QueueEnd() >= t - 1e-9);
  return 0;
}
