// Voice synthesis: every instrument is a sum of sines with exponential decays, which keeps the sound clean
// (no aliasing from naive saw or square waves) and cheap to write without a synthesis library.
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Noise.h"

namespace soundgen {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

struct Partial {
  double ratio;  // of the note's frequency
  double amp;
  double decay;  // per second; 0 holds
};

// Attack ramp and release ramp around a held section; `t` and the times in seconds.
double Gate(double t, double attack, double length, double release) {
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double r = t <= length ? 1.0 : std::max(0.0, 1.0 - (t - length) / release);
  return a * r;
}

// Partials at or above half the sample rate would fold back as noise; the small effects files are written at
// a low rate, so their high notes lose the partials that do not fit.
double PartialSum(const Partial* partials, int count, double hz, double t, int sampleRate) {
  double v = 0;
  for (int i = 0; i < count; ++i) {
    const Partial& p = partials[i];
    if (hz * p.ratio >= sampleRate / 2.0) continue;
    v += p.amp * std::exp(-p.decay * t) * std::sin(TwoPi * hz * p.ratio * t);
  }
  return v;
}

// A band-pass biquad (the common cookbook form, constant peak gain): two poles are all the drums need, so a
// filter library would be more weight than help here.
class BandPass {
 public:
  BandPass(double hz, double q, int sampleRate) {
    double w = TwoPi * hz / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Process(double x) {
    double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Track::Track(int sampleRate, double seconds, bool loops)
    : sampleRate_(sampleRate),
      loops_(loops),
      samples_(static_cast<std::size_t>(std::llround(seconds * sampleRate))) {}

std::int64_t Track::ToIndex(double seconds) const { return std::llround(seconds * sampleRate_); }

void Track::Add(std::int64_t index, float value) {
  auto n = static_cast<std::int64_t>(samples_.size());
  if (loops_) {
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples_[static_cast<std::size_t>(index)] += value;
}

void Track::AddNote(Instrument instrument, double start, double length, double hz, float gain) {
  static constexpr Partial mallet[] = {{1.0, 1.0, 3.5}, {3.93, 0.30, 16.0}, {9.2, 0.08, 40.0}};
  static constexpr Partial lead[] = {{1.0, 1.0, 0.9}, {3.0, 0.20, 1.6}, {5.0, 0.07, 2.5}, {7.0, 0.03, 3.5}};
  static constexpr Partial bass[] = {{1.0, 1.0, 2.0}, {2.0, 0.35, 4.0}, {3.0, 0.12, 6.0}};
  static constexpr Partial pad[] = {{1.0, 1.0, 0}, {2.0, 0.25, 0}, {3.0, 0.10, 0}, {4.0, 0.05, 0}};
  static constexpr Partial bell[] = {
      {1.0, 1.0, 2.2}, {2.76, 0.45, 4.0}, {5.40, 0.22, 7.0}, {8.93, 0.10, 11.0}};

  double attack = 0.004, release = 0.05;
  switch (instrument) {
    case Instrument::Mallet:
      release = 0.35;
      break;
    case Instrument::Lead:
      attack = 0.015;
      release = 0.08;
      break;
    case Instrument::Bass:
      attack = 0.006;
      release = 0.05;
      break;
    case Instrument::Pad:
      attack = 0.35;
      release = 0.45;
      break;
    case Instrument::Bell:
      attack = 0.002;
      release = 0.6;
      break;
  }
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(std::ceil((length + release) * sampleRate_));
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double v = 0;
    switch (instrument) {
      case Instrument::Mallet:
        v = PartialSum(mallet, 3, hz, t, sampleRate_);
        break;
      case Instrument::Lead: {
        // Vibrato fades in after the attack, as a player would add it to a held note.
        double depth = 0.004 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        double bend = 1.0 + depth * std::sin(TwoPi * 5.2 * t);
        v = PartialSum(lead, 4, hz * bend, t, sampleRate_);
        break;
      }
      case Instrument::Bass:
        v = PartialSum(bass, 3, hz, t, sampleRate_);
        break;
      case Instrument::Pad:
        // Two voices 4 cents apart beat slowly against each other: a cheap chorus.
        v = 0.5 * (PartialSum(pad, 4, hz * 1.0023, t, sampleRate_) +
                   PartialSum(pad, 4, hz / 1.0023, t, sampleRate_));
        break;
      case Instrument::Bell:
        v = PartialSum(bell, 4, hz, t, sampleRate_);
        break;
    }
    Add(first + i, static_cast<float>(gain * v * Gate(t, attack, length, release)));
  }
}

void Track::AddKick(double start, float gain) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(0.35 * sampleRate_);
  double phase = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double hz = 48.0 + 95.0 * std::exp(-t * 28.0);  // the pitch drop is what makes it a kick
    phase += TwoPi * hz / sampleRate_;
    double v = std::sin(phase) * std::exp(-t * 9.0) * Gate(t, 0.002, 0.3, 0.05);
    Add(first + i, static_cast<float>(gain * v));
  }
}

void Track::AddHat(double start, float gain) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(0.07 * sampleRate_);
  Noise noise(static_cast<std::uint32_t>(first * 2654435761u + 1));
  BandPass band(8000.0, 1.2, sampleRate_);  // a tick around 8 kHz, not a fizz up at 20 kHz
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double v = band.Process(noise.Next()) * std::exp(-t * 60.0) * Gate(t, 0.001, 0.06, 0.01);
    Add(first + i, static_cast<float>(gain * v));
  }
}

void Track::AddClap(double start, float gain) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(0.22 * sampleRate_);
  Noise noise(static_cast<std::uint32_t>(first * 2246822519u + 7));
  BandPass band(1600.0, 0.9, sampleRate_);
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double tone = 0.5 * std::sin(TwoPi * 190.0 * t) * std::exp(-t * 30.0);
    double v = (1.6 * band.Process(noise.Next()) * std::exp(-t * 22.0) + tone) * Gate(t, 0.001, 0.2, 0.02);
    Add(first + i, static_cast<float>(gain * v));
  }
}

void Track::AddRiser(double start, double length, float gain) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(length * sampleRate_);
  Noise noise(static_cast<std::uint32_t>(first + 12345));
  float low = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / static_cast<double>(count);
    // The filter opens as the swell grows, so it brightens on the way up.
    low += static_cast<float>(0.02 + 0.4 * x * x) * (noise.Next() - low);
    Add(first + i, static_cast<float>(gain * low * x * x));
  }
}

void Track::AddSweep(double start, double length, double fromHz, double toHz, double decay, float gain) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(length * sampleRate_);
  double phase = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double hz = fromHz * std::pow(toHz / fromHz, t / length);
    phase += TwoPi * hz / sampleRate_;
    double v = std::sin(phase) * std::exp(-decay * t) * Gate(t, 0.003, length - 0.02, 0.02);
    Add(first + i, static_cast<float>(gain * v));
  }
}

void Track::AddNoiseBurst(double start, double length, double hz, double q, double decay, float gain,
                          std::uint32_t seed) {
  const std::int64_t first = ToIndex(start);
  const auto count = static_cast<std::int64_t>(length * sampleRate_);
  Noise noise(seed);
  BandPass band(std::min(hz, sampleRate_ * 0.45), q, sampleRate_);
  for (std::int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    double v = band.Process(noise.Next()) * std::exp(-decay * t) * Gate(t, 0.001, length - 0.01, 0.01);
    Add(first + i, static_cast<float>(gain * v));
  }
}

void Track::Echo(double delay, float feedback, float wet) {
  const auto n = static_cast<std::int64_t>(samples_.size());
  const std::int64_t d = ToIndex(delay);
  if (n == 0 || d <= 0) return;
  // echo[i] = dry[i - d] * wet + echo[i - d] * feedback. For a loop, two passes round the circle settle the
  // repeats that cross the loop point (what is left after them is below feedback^(n/d), far under one bit).
  std::vector<float> echo(samples_.size(), 0.0f);
  int passes = loops_ ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::int64_t i = 0; i < n; ++i) {
      std::int64_t j = i - d;
      if (j < 0) {
        if (!loops_) continue;
        j += n;
      }
      echo[static_cast<std::size_t>(i)] =
          samples_[static_cast<std::size_t>(j)] * wet + echo[static_cast<std::size_t>(j)] * feedback;
    }
  }
  for (std::size_t i = 0; i < samples_.size(); ++i) samples_[i] += echo[i];
}

void Track::Mix(const Track& other, float gain) {
  std::size_t n = std::min(samples_.size(), other.samples_.size());
  for (std::size_t i = 0; i < n; ++i) samples_[i] += other.samples_[i] * gain;
}

void Track::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  float scale = peak / loudest;
  for (float& s : samples_) s *= scale;
}

void Track::FadeOut(double seconds) {
  const auto n = static_cast<std::int64_t>(samples_.size());
  const std::int64_t len = std::min<std::int64_t>(ToIndex(seconds), n);
  for (std::int64_t i = 0; i < len; ++i) {
    double x = static_cast<double>(i + 1) / static_cast<double>(len);  // 1/len .. 1 of the way to silence
    samples_[static_cast<std::size_t>(n - len + i)] *= static_cast<float>(1.0 - x);
  }
}

}  // namespace soundgen
