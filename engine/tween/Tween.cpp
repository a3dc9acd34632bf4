/*
 * Builds the state behind a Tween. Each factory picks a body that suits its value type, and Make
 * checks the duration and stores body, target and duration in a heap-allocated TweenState. The
 * bodies share one contract: Start reads the current value through the getter, then Apply turns a
 * progress into a value and hands it to the setter, so Start has to run first. The Set methods
 * edit the same state, which moves with the Tween.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// Written so that progress 0 gives `a` and 1 gives `b` bit for bit.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Serves every type that has a Mix overload above. Rotations have their own bodies, because mixing
// their components would not follow the shortest turn.
template <class T>
class ValueBody final : public detail::TweenBody {
 public:
  ValueBody(std::function<T()> get, std::function<void(const T&)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  // Read here, not in the constructor, so the tween begins from whatever value holds once it
  // really starts.
  void Start() override { start_ = get_(); }
  // Progress is not clamped, so an overshooting curve goes past the end: from 0 to 10, progress
  // 1.1 sets about 11.
  void Apply(float progress) override { set_(Mix(start_, end_, progress)); }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T start_{}, end_;
};

class QuatBody final : public detail::TweenBody {
 public:
  QuatBody(std::function<Quat()> get, std::function<void(const Quat&)> set, Quat end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Start() override { start_ = get_(); }
  void Apply(float progress) override {
    // Slerp takes the shorter arc; the ends are passed through untouched.
    set_(progress == 0 ? start_ : progress == 1 ? end_ : Slerp(start_, end_, progress));
  }

 private:
  std::function<Quat()> get_;
  std::function<void(const Quat&)> set_;
  Quat start_, end_;
};

// Keeps a signed turn per axis next to the end angles. From 350 to 10 the difference is -340,
// which wraps to a turn of 20, so halfway the setter gets 360.
class EulerBody final : public detail::TweenBody {
 public:
  EulerBody(std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Start() override {
    start_ = get_();
    delta_ = {WrapAngle(end_.x - start_.x), WrapAngle(end_.y - start_.y), WrapAngle(end_.z - start_.z)};
  }
  // At progress 1 the sum would give 370 in that example, so the end angle itself is set instead.
  void Apply(float progress) override { set_(progress == 1 ? end_ : start_ + delta_ * progress); }

 private:
  std::function<Vec3()> get_;
  std::function<void(const Vec3&)> set_;
  Vec3 end_, start_, delta_;
};

// The path can only be built in Start, since its first point is the position read at that moment.
class PathBody final : public detail::TweenBody {
 public:
  PathBody(std::function<Vec3()> get, std::function<void(const Vec3&)> set, std::vector<Vec3> waypoints,
           PathType type, int resolution)
      : get_(std::move(get)),
        set_(std::move(set)),
        waypoints_(std::move(waypoints)),
        type_(type),
        resolution_(resolution) {}
  void Start() override {
    std::vector<Vec3> points;
    points.reserve(waypoints_.size() + 1);
    points.push_back(get_());
    // Copied rather than moved, so waypoints_ stays intact if Start runs again. Three waypoints
    // make four points with the start.
    points.insert(points.end(), waypoints_.begin(), waypoints_.end());
    path_ = std::make_unique<TweenPath>(std::move(points), type_, resolution_);
  }
  // Overshooting curves stop at the ends of the path rather than leaving it.
  void Apply(float progress) override { set_(path_->PointAt(progress)); }

 private:
  std::function<Vec3()> get_;
  std::function<void(const Vec3&)> set_;
  std::vector<Vec3> waypoints_;
  PathType type_;
  int resolution_;
  // Null until Start; Apply dereferences it without a check.
  std::unique_ptr<TweenPath> path_;
};

// NaN needs the isfinite test, because NaN < 0 is false. Zero is accepted.
void CheckTime(double seconds, const char* what) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument(std::string("tween: ") + what +
                                " must be a finite number of seconds >= 0, got " + std::to_string(seconds));
}

template <class Body, class... Args>
std::unique_ptr<detail::TweenState> Make(TweenTarget target, double duration, Args&&... args) {
  // Comes before any allocation, so a bad duration throws at the factory call and no state is
  // built.
  CheckTime(duration, "duration");
  auto state = std::make_unique<detail::TweenState>();
  state->target = std::move(target);
  state->duration = duration;
  state->body = std::make_unique<Body>(std::forward<Args>(args)...);
  return state;
}

}  // namespace

Tween::Tween(std::unique_ptr<detail::TweenState> state) : state_(std::move(state)) {}
Tween::Tween(Tween&&) noexcept = default;
Tween& Tween::operator=(Tween&&) noexcept = default;
// Defaulted here with the moves because the header only forward-declares TweenState, and
// unique_ptr needs the complete type to delete it.
Tween::~Tween() = default;

Tween Tween::To(TweenTarget target, std::function<float()> get, std::function<void(const float&)> set,
                float end, double duration) {
  return Tween(Make<ValueBody<float>>(std::move(target), duration, std::move(get), std::move(set), end));
}
Tween Tween::To(TweenTarget target, std::function<Vec2()> get, std::function<void(const Vec2&)> set, Vec2 end,
                double duration) {
  return Tween(Make<ValueBody<Vec2>>(std::move(target), duration, std::move(get), std::move(set), end));
}
Tween Tween::To(TweenTarget target, std::function<Vec3()> get, std::function<void(const Vec3&)> set, Vec3 end,
                double duration) {
  return Tween(Make<ValueBody<Vec3>>(std::move(target), duration, std::move(get), std::move(set), end));
}
Tween Tween::To(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                Color end, double duration) {
  return Tween(Make<ValueBody<Color>>(std::move(target), duration, std::move(get), std::move(set), end));
}
Tween Tween::To(TweenTarget target, std::function<Quat()> get, std::function<void(const Quat&)> set, Quat end,
                double duration) {
  return Tween(Make<QuatBody>(std::move(target), duration, std::move(get), std::move(set), end));
}

Tween Tween::RotateEuler(TweenTarget target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                         Vec3 endDegrees, double duration) {
  return Tween(Make<EulerBody>(std::move(target), duration, std::move(get), std::move(set), endDegrees));
}

Tween Tween::Path(TweenTarget target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                  std::vector<Vec3> waypoints, double duration, PathType type, int resolution) {
  // Checked here, where the caller can see it, rather than when the tween starts.
  if (waypoints.empty()) throw std::invalid_argument("tween path: needs at least one waypoint");
  // Applies to Linear paths too, although they ignore the resolution.
  if (resolution < 1)
    throw std::invalid_argument("tween path: resolution must be at least 1, got " +
                                std::to_string(resolution));
  return Tween(Make<PathBody>(std::move(target), duration, std::move(get), std::move(set),
                              std::move(waypoints), type, resolution));
}

Tween& Tween::SetEase(Ease ease) & {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) & {
  // Runs before the state test, so a bad delay throws even on a moved-from tween; a valid one is
  // ignored there.
  CheckTime(seconds, "delay");
  if (state_) state_->delay = seconds;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) & {
  if (count == 0 || count < -1)
    throw std::invalid_argument("tween: loops must be -1 (endless) or at least 1, got " +
                                std::to_string(count));
  if (state_) {
    state_->loops = count;
    state_->loopType = type;
  }
  return *this;
}

// Replaces any action set earlier; actions do not add up.
Tween& Tween::OnComplete(std::function<void()> action) & {
  if (state_) state_->onComplete = std::move(action);
  return *this;
}

// Leaves out delay and loops: 2 seconds looped three times after a delay of 1 still returns 2. A
// moved-from tween gives 0.
double Tween::Duration() const { return state_ ? state_->duration : 0.0; }

}  // namespace engine
