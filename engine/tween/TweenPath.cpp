#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Uniform Catmull-Rom between p1 and p2.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace

TweenPath::TweenPath(std::vector<Vec3> points, PathType type, int resolution) {
  if (points.empty()) throw std::invalid_argument("tween path: needs at least one point");
  if (resolution < 1)
    throw std::invalid_argument("tween path: resolution must be at least 1, got " +
                                std::to_string(resolution));

  std::vector<Vec3> p;
  for (const Vec3& v : points)
    if (p.empty() || (v - p.back()).SqrLength() > 1e-12f) p.push_back(v);

  if (type == PathType::Linear || p.size() < 2) {
    samples_ = std::move(p);
  } else {
    // Phantom end points mirror the neighbours, so the curve leaves the first point heading for the
    // second and arrives at the last from the one before.
    std::size_t n = p.size();
    Vec3 before = p[0] * 2.0f - p[1];
    Vec3 after = p[n - 1] * 2.0f - p[n - 2];
    samples_.reserve((n - 1) * static_cast<std::size_t>(resolution) + 1);
    samples_.push_back(p[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      Vec3 p0 = i == 0 ? before : p[i - 1];
      Vec3 p3 = i + 2 < n ? p[i + 2] : after;
      for (int s = 1; s < resolution; ++s)
        samples_.push_back(CatmullRom(p0, p[i], p[i + 1], p3, static_cast<float>(s) / resolution));
      samples_.push_back(p[i + 1]);  // the waypoint itself, not a curve evaluation that could miss it
    }
  }

  lengths_.reserve(samples_.size());
  lengths_.push_back(0.0);
  for (std::size_t i = 1; i < samples_.size(); ++i)
    lengths_.push_back(lengths_.back() + Distance(samples_[i - 1], samples_[i]));
}

Vec3 TweenPath::PointAt(double fraction) const {
  double total = lengths_.back();
  if (samples_.size() == 1 || total <= 0) return samples_.front();
  if (!(fraction > 0)) return samples_.front();
  if (fraction >= 1) return samples_.back();
  double d = fraction * total;
  // First sample at or beyond d; the point lies on the piece that ends there.
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
  auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
  double piece = lengths_[i] - lengths_[i - 1];
  float t = piece > 0 ? static_cast<float>((d - lengths_[i - 1]) / piece) : 0.0f;
  return samples_[i - 1] * (1 - t) + samples_[i] * t;
}

}  // namespace engine
