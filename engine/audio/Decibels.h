// Conversions between decibels and linear amplitude gain, shared by the mixer and the meters.
#pragma once

#include <cmath>

namespace engine {

/// Levels at or below this many decibels are silence: their gain is exactly 0.
inline constexpr float SilenceDb = -80.0f;
/// The loudest a mixer group can be turned up, in decibels (a fader's usual headroom).
inline constexpr float MaxGroupDb = 20.0f;

/// Linear amplitude gain of a level in decibels: 10^(dB/20), and 0 at or below `SilenceDb` so that the bottom
/// of a fader really mutes instead of leaving a -80 dB whisper.
inline float DbToGain(float db) { return db <= SilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

/// Level in decibels of a linear amplitude gain, floored at `SilenceDb` (so 0 gives `SilenceDb`, not -inf).
inline float GainToDb(float gain) {
  if (!(gain > 0.0f)) return SilenceDb;
  float db = 20.0f * std::log10(gain);
  return db < SilenceDb ? SilenceDb : db;
}

}  // namespace engine
