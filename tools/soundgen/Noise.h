// Deterministic white noise for the drum voices: the same seed gives the same hiss on every machine.
#pragma once

#include <cstdint>

namespace soundgen {

/// A xorshift generator. Written out rather than taken from <random>: the standard fixes mt19937's bits but
/// not what the distributions make of them, and the shipped files must come out byte for byte the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

  /// The next sample, uniform in -1..1.
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace soundgen
