// A path through waypoints, sampled once and walked at constant speed by path tweens.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/PathType.h"

namespace engine {

/// A polyline through `points`, in order, that a path tween walks by arc length. Linear paths are the
/// points themselves; Catmull-Rom paths take `resolution` straight pieces per segment of the curve, so
/// every waypoint is a sample and the path passes through it exactly. Built by a path tween when it starts
/// (its first point is then where the animated object stands); also usable alone.
class TweenPath {
 public:
  /// Throws std::invalid_argument if `points` is empty or `resolution` is below 1. Repeated consecutive
  /// points are merged first: they add no length, and a Catmull-Rom segment between equal points would
  /// bulge out and back.
  TweenPath(std::vector<Vec3> points, PathType type, int resolution);

  /// The point at `fraction` (clamped to 0..1) of the total length. Equal steps of fraction are equal
  /// steps of distance along the polyline; a path of no length stays on its only point.
  Vec3 PointAt(double fraction) const;

  /// Total length of the sampled polyline.
  double Length() const { return lengths_.back(); }

  /// The sampled polyline, first point to last.
  const std::vector<Vec3>& Samples() const { return samples_; }

 private:
  std::vector<Vec3> samples_;
  std::vector<double> lengths_;  // distance from the first sample to each sample
};

}  // namespace engine
