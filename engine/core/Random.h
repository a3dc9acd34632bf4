// The one seeded random generator of a run, so headless runs repeat.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// Our own mapping from the engine bits to ranges: the standard distributions differ between libraries,
/// which would break replays recorded elsewhere.
class Random {
 public:
  explicit Random(uint32_t seed = 1) : engine_(seed), seed_(seed) {}
  void Seed(uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
    draws_ = 0;
  }
  /// Where the sequence stands: the seed and the draws taken since, which is all it takes to stand there
  /// again (a replay restores the generator as it was when its level was built).
  struct State {
    uint32_t seed = 1;
    uint64_t draws = 0;
    bool operator==(const State&) const = default;
  };
  State state() const { return {seed_, draws_}; }
  void Restore(State s) {
    Seed(s.seed);
    engine_.discard(s.draws);
    draws_ = s.draws;
  }
  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t v;
    do v = Draw();
    while (v >= limit);
    return int(int64_t(minInclusive) + int64_t(v % span));
  }
  /// Uniform float in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  /// Uniform float in [0, 1].
  float Value() { return float(Draw() >> 8) * (1.0f / 16777215.0f); }

 private:
  uint32_t Draw() {
    ++draws_;
    return engine_();
  }
  std::mt19937 engine_;
  uint32_t seed_;
  uint64_t draws_ = 0;
};

}  // namespace engine
