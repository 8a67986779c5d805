// The tone log and the offline WAV. The WAV covers the clock times from `origin` to
// `endSeconds` (what was heard while the run lasted; both on the events' clock), rendered
// with the same synthesiser as the SDL audio path, in one-tenth-second blocks so memory
// stays small.
#include "hosts/ToneLog.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/AtomicFile.h"
#include "hosts/SquareSynth.h"

void WriteToneLog(const std::vector<ToneEvent>& events, double origin, std::ostream& out) {
  char line[96];
  for (const ToneEvent& e : events) {
    if (e.silent) continue;
    std::snprintf(line, sizeof line, "%.6f %.6f %d\n", e.start - origin, e.length, e.frequency);
    out << line;
  }
}

namespace {

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::vector<ToneEvent>& events, double origin, double endSeconds,
              const std::string& path) {
  AtomicFile out(path);
  const int rate = SquareSynth::kSampleRate;
  const double seconds = endSeconds > origin ? endSeconds - origin : 0;
  const std::uint64_t frames = static_cast<std::uint64_t>(seconds * rate + 0.5);
  // A RIFF file holds at most 4 GB; a run that long is cut there.
  const std::uint64_t maxFrames = (0xFFFFFFFFull - 36) / 2;
  const std::uint32_t total = static_cast<std::uint32_t>(frames < maxFrames ? frames : maxFrames);
  const std::uint32_t dataBytes = total * 2;

  std::string header = "RIFF";
  PutLe(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  PutLe(header, 16, 4);        // format chunk size
  PutLe(header, 1, 2);         // PCM
  PutLe(header, 1, 2);         // mono
  PutLe(header, rate, 4);      // frames a second
  PutLe(header, rate * 2, 4);  // bytes a second
  PutLe(header, 2, 2);         // bytes a frame
  PutLe(header, 16, 2);        // bits a sample
  header += "data";
  PutLe(header, dataBytes, 4);
  if (!out.Write(header)) return false;

  SquareSynth synth(rate);
  for (const ToneEvent& e : events) synth.Add(e);
  std::vector<float> block(rate / 10);
  std::vector<char> bytes(block.size() * 2);
  for (std::uint32_t done = 0; done < total;) {
    const std::uint32_t n =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(block.size()), total - done);
    synth.Render(origin + static_cast<double>(done) / rate, block.data(), n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto v = static_cast<std::uint16_t>(SquareSynth::ToPcm16(block[i]));
      bytes[2 * i] = static_cast<char>(v & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(v >> 8);
    }
    if (!out.Write(bytes.data(), static_cast<std::size_t>(n) * 2)) return false;
    done += n;
  }
  return out.Commit();
}
