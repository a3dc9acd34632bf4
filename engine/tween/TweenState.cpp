#include "engine/tween/TweenState.h"

#include <cmath>
#include <limits>

namespace engine::detail {

double TweenState::TotalDuration() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return delay + (duration > 0 ? duration * loops : 0.0);
}

float TweenState::FinalProgress() const {
  // A yo-yo with an even number of loops ends back where it began.
  if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) return 0.0f;
  return 1.0f;
}

bool TweenState::GoTo(double pos, const bool& abort) {
  position = pos;
  if (!started) {
    if (pos < delay - kTimeEpsilon) return false;
    started = true;
    body->Start();
    if (abort) return false;
  }
  double u = std::max(0.0, pos - delay);
  if (!Endless() && u >= TotalDuration() - delay - kTimeEpsilon) {
    body->Apply(EaseValue(ease, FinalProgress()));
    return true;
  }
  // Snap to a loop boundary within the tolerance, so a loop that is a hair short starts the next one.
  double loop = std::round(u / duration);
  if (std::fabs(u - loop * duration) >= kTimeEpsilon) loop = std::floor(u / duration);
  double frac = std::clamp((u - loop * duration) / duration, 0.0, 1.0);
  bool backward = loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0;
  // Going back plays time backwards (the curve reversed), as a yo-yo should look.
  body->Apply(EaseValue(ease, static_cast<float>(backward ? 1.0 - frac : frac)));
  return false;
}

void TweenState::Finish(const bool& abort) {
  if (!started) {
    started = true;
    body->Start();
    if (abort) return;
  }
  float progress = FinalProgress();
  if (Endless()) {
    double loop = std::floor(std::max(0.0, position - delay) / duration);
    progress = loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0 ? 0.0f : 1.0f;
  }
  body->Apply(EaseValue(ease, progress));
}

void TweenState::Rewind() {
  if (started) body->Apply(0.0f);
}

}  // namespace engine::detail
