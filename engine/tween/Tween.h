// A tween built and configured by its caller, before a TweenManager plays it or a Sequence takes it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/PathType.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

namespace detail {
struct TweenState;
}

/// One animated value: from whatever the getter returns when the tween starts (after its delay) to an end
/// value, over a duration, along an easing curve. A Tween is a move-only description; handing it to
/// TweenManager::Play or Sequence::Append moves it there, and from then on only that player drives it.
/// The getter and setter are called only from the manager's Update (or a kill with completion), on the
/// caller's thread; they must stay valid while the tween can run, which the target's liveness check is for.
///
///   manager.Play(Tween::To(TweenTarget(&popup), getScale, setScale, Vec3::One(), 0.3)
///                    .SetEase(Ease::OutBack).OnComplete(after));
///
/// Setting invalid values (negative or non-finite times, loops other than -1 or >= 1) throws
/// std::invalid_argument naming the setting.
class Tween {
 public:
  /// Straight interpolation of each component.
  static Tween To(TweenTarget target, std::function<float()> get, std::function<void(const float&)> set,
                  float end, double duration);
  static Tween To(TweenTarget target, std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                  Vec2 end, double duration);
  static Tween To(TweenTarget target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                  Vec3 end, double duration);
  static Tween To(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                  Color end, double duration);
  /// Rotation the shortest way round (spherical interpolation).
  static Tween To(TweenTarget target, std::function<Quat()> get, std::function<void(const Quat&)> set,
                  Quat end, double duration);

  /// Euler angles in degrees, each axis turning the shortest way to the end angle (350 to 10 passes
  /// through 360, not back through 180). In between, the values may leave 0..360 (355, 360, 365...);
  /// the last value set is `endDegrees` exactly.
  static Tween RotateEuler(TweenTarget target, std::function<Vec3()> get,
                           std::function<void(const Vec3&)> set, Vec3 endDegrees, double duration);

  /// Moves from the start position through every waypoint in order, at constant speed along the path.
  /// `resolution` is the number of straight pieces per Catmull-Rom segment (ignored for Linear). Throws
  /// std::invalid_argument if `waypoints` is empty or `resolution` is below 1.
  static Tween Path(TweenTarget target, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                    std::vector<Vec3> waypoints, double duration, PathType type = PathType::Linear,
                    int resolution = 10);

  Tween(Tween&&) noexcept;
  Tween& operator=(Tween&&) noexcept;
  ~Tween();

  /// Easing curve; DefaultEase if never set.
  Tween& SetEase(Ease ease) &;
  Tween&& SetEase(Ease ease) && { return std::move(SetEase(ease)); }
  /// Seconds to wait before starting (reading the start value). Inside a sequence it is a pause before
  /// this tween. Loops repeat without it.
  Tween& SetDelay(double seconds) &;
  Tween&& SetDelay(double seconds) && { return std::move(SetDelay(seconds)); }
  /// `count` loops in all (1 plays once, -1 never ends), each as `type` says.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart) &;
  Tween&& SetLoops(int count, LoopType type = LoopType::Restart) && {
    return std::move(SetLoops(count, type));
  }
  /// Called once, after the last value has been set, when the tween ends by itself or is killed with
  /// completion; never when it is killed without completion or its target dies. It may play or kill
  /// tweens, this one's manager included.
  Tween& OnComplete(std::function<void()> action) &;
  Tween&& OnComplete(std::function<void()> action) && { return std::move(OnComplete(std::move(action))); }

  /// Duration of one loop, in seconds.
  double Duration() const;
  /// False only for a tween that has been moved from.
  bool IsValid() const { return state_ != nullptr; }

 private:
  explicit Tween(std::unique_ptr<detail::TweenState> state);
  friend class Sequence;
  friend class TweenManager;
  std::unique_ptr<detail::TweenState> state_;
};

}  // namespace engine
