// Shared helpers for the tween tests: an animated value that records what was done to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::testing {

/// A float property with a liveness flag, counting how often it was read and written.
struct Prop {
  float value = 0;
  bool alive = true;
  int reads = 0;
  int writes = 0;

  TweenTarget Target() {
    return TweenTarget(this, [this] { return alive; });
  }
  std::function<float()> Get() {
    return [this] {
      ++reads;
      return value;
    };
  }
  std::function<void(const float&)> Set() {
    return [this](const float& v) {
      ++writes;
      value = v;
    };
  }
  Tween To(float end, double duration) { return Tween::To(Target(), Get(), Set(), end, duration); }
};

/// Calls Update `frames` times with `dt`.
inline void Step(TweenManager& tweens, double dt, int frames = 1) {
  for (int i = 0; i < frames; ++i) tweens.Update(dt);
}

/// Appends names as actions run, to check their order.
struct Log {
  std::vector<std::string> lines;
  std::function<void()> Note(std::string line) {
    return [this, line] { lines.push_back(line); };
  }
};

}  // namespace engine::testing
