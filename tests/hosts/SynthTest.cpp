// The speaker synthesiser: pitch, band limiting, clean starts and stops, silent rests; and
// the tone log and WAV written from the same events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/SquareSynth.h"
#include "hosts/ToneLog.h"
#include "platform/Services.h"
#include "support/Headless.h"

namespace {

constexpr int kRate = SquareSynth::kSampleRate;
constexpr double kT0 = 1000.0;  // clock time of the first sample in these renders

std::vector<float> Render(const std::vector<ToneEvent>& events, double seconds) {
  SquareSynth synth;
  for (const auto& e : events) synth.Add(e);
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  // In uneven blocks, as an audio callback would ask for them.
  std::size_t done = 0;
  for (std::size_t block = 1; done < out.size(); block = block * 3 % 1000 + 1) {
    const std::size_t n = std::min(block, out.size() - done);
    synth.Render(kT0 + static_cast<double>(done) / kRate, out.data() + done, n);
    done += n;
  }
  return out;
}

// Frequency from the spacing of rising zero crossings, interpolated between samples.
double MeasuredFrequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (first < 0) {
        first = at;
      } else {
        ++crossings;
      }
      last = at;
    }
  }
  return crossings > 0 ? crossings * kRate / (last - first) : 0;
}

// Magnitude of one frequency over a stretch, with a Hann window.
double Magnitude(const std::vector<float>& s, std::size_t from, std::size_t to, double hz) {
  double re = 0, im = 0;
  const double n = static_cast<double>(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const double k = static_cast<double>(i - from);
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
    const double a = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
    re += w * s[i] * std::cos(a);
    im += w * s[i] * std::sin(a);
  }
  return std::hypot(re, im) / n;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

double LargestJump(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double most = 0;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
    most = std::max(most, std::abs(static_cast<double>(s[i]) - s[i - 1]));
  return most;
}

TEST(SquareSynth, ToneHasItsFundamental) {
  for (int hz : {110, 262, 440, 1000, 2000, 3200, 4186, 7902, 11000}) {
    const auto s = Render({{kT0, 0.5, hz, false}}, 0.5);
    const double measured = MeasuredFrequency(s, kRate / 20, s.size() - kRate / 20);
    EXPECT_NEAR(measured, hz, hz * 5e-4) << hz;
    // The fundamental is the strongest component, and a square has no even harmonics.
    const double fundamental = Magnitude(s, 4800, 19200, hz);
    // (Hann-windowed, a sine of amplitude a reads a / 4; band limiting takes a little off
    // the highest notes.)
    const double ideal = 4 / std::numbers::pi * SquareSynth::kAmplitude / 4;
    EXPECT_GT(fundamental, 0.85 * ideal) << hz;
    EXPECT_LT(fundamental, 1.01 * ideal) << hz;
    if (2 * hz < kRate / 2) {
      EXPECT_LT(Magnitude(s, 4800, 19200, 2.0 * hz), fundamental / 100) << hz;
    }
    if (hz <= 3200) {  // the game's range: its third harmonic is still there
      EXPECT_NEAR(Magnitude(s, 4800, 19200, 3.0 * hz) / fundamental, 1.0 / 3, 0.05) << hz;
    }
  }
}

TEST(SquareSynth, HighNotesDoNotAlias) {
  // 3100 Hz: its 15th and 13th harmonics, above the Nyquist frequency, would fold back to
  // 1500 Hz and 7700 Hz, far from any true harmonic.
  const auto s = Render({{kT0, 0.5, 3100, false}}, 0.5);
  const double fundamental = Magnitude(s, 4800, 19200, 3100);
  for (double alias : {1500.0, 7700.0, 4700.0}) {
    EXPECT_LT(Db(Magnitude(s, 4800, 19200, alias) / fundamental), -40) << alias;
  }
}

TEST(SquareSynth, StartsAndStopsHaveNoStepBeyondTheBandLimitedEdge) {
  for (int hz : {110, 440, 2000}) {
    const double start = 0.01, length = 0.1;
    const auto s = Render({{kT0 + start, length, hz, false}}, 0.2);
    const auto on = static_cast<std::size_t>(start * kRate);
    const auto off = static_cast<std::size_t>((start + length) * kRate);
    const double edge = LargestJump(s, on + 200, off - 200);  // the steady tone's own edges
    EXPECT_LE(LargestJump(s, 0, on + 200), edge * 1.01) << hz;
    EXPECT_LE(LargestJump(s, off - 200, s.size()), edge * 1.01) << hz;
    // The sound comes in and goes out gradually: no first sample near full level.
    for (std::size_t i = on; i < on + 3; ++i)
      EXPECT_LT(std::abs(s[i]), 0.1 * SquareSynth::kAmplitude);
    double after = 0;
    for (std::size_t i = off + SquareSynth::kRampSamples; i < s.size(); ++i)
      after = std::max(after, std::abs(double(s[i])));
    EXPECT_LT(after, 0.15 * SquareSynth::kAmplitude) << hz;
  }
}

TEST(SquareSynth, PhaseRunsOnAcrossAChangeOfFrequency) {
  // Back-to-back tones (as in the sweeps): the wave goes on without an extra step.
  std::vector<ToneEvent> ev;
  double t = kT0;
  for (int hz = 1000; hz <= 2200; hz += 100) {
    ev.push_back({t, 50.0 / hz / kTicksPerSecond, hz, false});
    t += ev.back().length;
  }
  const auto s = Render(ev, t - kT0 + 0.01);
  const auto steady = Render({{kT0, 0.05, 2200, false}}, 0.05);
  const double edge = LargestJump(steady, 200, steady.size() - 200);
  EXPECT_LE(LargestJump(s, 0, s.size()), edge * 1.01);
}

TEST(SquareSynth, RestsAndFrequenciesBeyondHearingAreSilent) {
  // Flagged rests, and the rest frequencies even when not flagged.
  for (const ToneEvent& e : {ToneEvent{kT0, 0.1, 32767, true}, ToneEvent{kT0, 0.1, 32000, false},
                             ToneEvent{kT0, 0.1, 32767, false}, ToneEvent{kT0, 0.1, 0, false},
                             ToneEvent{kT0, 0.1, 440, true}}) {
    const auto s = Render({e}, 0.1);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0; })) << e.frequency;
  }
  // A rest after a tone: the sound dies away within a few milliseconds.
  const auto s = Render({{kT0, 0.05, 440, false}, {kT0 + 0.05, 0.1, 32767, true}}, 0.15);
  const auto later = static_cast<std::size_t>(0.06 * kRate);
  EXPECT_LT(LargestJump(s, later, s.size()), 1e-3);
  double most = 0;
  for (std::size_t i = later; i < s.size(); ++i) most = std::max(most, std::abs(double(s[i])));
  EXPECT_LT(most, 0.02);
}

TEST(SquareSynth, HighPassRemovesAnOffset) {
  // A long low tone swings evenly about zero once the blocker has settled.
  const auto s = Render({{kT0, 2.0, 110, false}}, 2.0);
  double sum = 0;
  const std::size_t from = kRate, to = kRate + 4800 * 4;  // a whole number of periods
  for (std::size_t i = from; i < to; ++i) sum += s[i];
  EXPECT_LT(std::abs(sum / static_cast<double>(to - from)), 1e-3);
}

class ToneLogTest : public HeadlessTest {};

TEST_F(ToneLogTest, LogListsSoundedTonesOnly) {
  const double t0 = host().Now();
  Music("MB MN T120 L4 O3 C P4 D");
  Tone(32767, 1);
  Tone(880, 18.2065 / 2);
  std::ostringstream log;
  WriteToneLog(tones().Events(), t0, log);
  std::istringstream in(log.str());
  struct Line {
    double start, length;
    int hz;
  };
  std::vector<Line> lines;
  for (Line l; in >> l.start >> l.length >> l.hz;) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  const Line want[] = {{0, 0.4375, 523}, {1.0, 0.4375, 587}, {1.5 + 1 / kTicksPerSecond, 0.5, 880}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lines[i].start, want[i].start, 1e-6) << i;
    EXPECT_NEAR(lines[i].length, want[i].length, 1e-6) << i;
    EXPECT_EQ(lines[i].hz, want[i].hz) << i;
  }
}

TEST_F(ToneLogTest, WavHoldsTheSynthesisersSamples) {
  const double t0 = host().Now();
  Music("MB ML T120 L8 O3 CEG");
  const std::string path = ScratchDir() + "/run.wav";
  ASSERT_TRUE(WriteWav(tones().Events(), t0, t0 + 1.0, path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 2 * kRate);
  auto u32 = [&](std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
  };
  auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 1);  // mono
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(u32(40), 2u * kRate);
  // The samples are the synthesiser's, from the run's start.
  SquareSynth synth;
  for (const auto& e : tones().Events()) synth.Add(e);
  std::vector<float> want(kRate);
  synth.Render(t0, want.data(), want.size());
  std::vector<float> got(kRate);
  for (std::size_t i = 0; i < got.size(); ++i)
    got[i] = static_cast<float>(static_cast<std::int16_t>(u16(44 + 2 * i))) / 32767.0f;
  for (std::size_t i = 0; i < got.size(); i += 97) {
    EXPECT_NEAR(got[i], want[i], 1.0 / 32767) << i;
  }
  // Three notes, then silence after 0.75 s.
  EXPECT_NEAR(MeasuredFrequency(got, 1000, 11000), 523, 1);
  EXPECT_NEAR(MeasuredFrequency(got, 13000, 23000), 659, 1);
  EXPECT_NEAR(MeasuredFrequency(got, 25000, 35000), 784, 1);
  EXPECT_LT(std::abs(got.back()), 1e-3);
}

}  // namespace
