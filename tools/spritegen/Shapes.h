// Signed distance functions of the few shapes the sprites are built from (pixels, y down).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "Canvas.h"

namespace spritegen {

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline Shape Circle(P c, float r) {
  return [=](P p) { return Length(p.x - c.x, p.y - c.y) - r; };
}

/// An axis-aligned ellipse. Not an exact distance away from the edge, but exact enough across the one-pixel
/// ramp that anti-aliases it.
inline Shape Ellipse(P c, float rx, float ry) {
  return [=](P p) {
    float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    float k = Length(dx, dy);
    float gradient = Length(dx / rx, dy / ry);
    return gradient > 0 ? (k - 1) * k / gradient : -std::min(rx, ry);
  };
}

/// A box of half size (hx, hy) centred on c, corners rounded by `radius`.
inline Shape RoundBox(P c, float hx, float hy, float radius) {
  return [=](P p) {
    float qx = std::fabs(p.x - c.x) - hx + radius, qy = std::fabs(p.y - c.y) - hy + radius;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

/// A stroke from a to b, `width` across, with round ends.
inline Shape Segment(P a, P b, float width) {
  return [=](P p) {
    float bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(px - bx * t, py - by * t) - width * 0.5f;
  };
}

/// A closed polygon (any winding): distance to the nearest edge, negative inside (even-odd rule).
inline Shape Polygon(std::vector<P> v) {
  return [v = std::move(v)](P p) {
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      float ex = v[i].x - v[j].x, ey = v[i].y - v[j].y, wx = p.x - v[j].x, wy = p.y - v[j].y;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      best = std::min(best, Length(wx - ex * t, wy - ey * t));
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < ex * (p.y - v[j].y) / ey + v[j].x) inside = !inside;
    }
    return inside ? -best : best;
  };
}

/// Inside `a` but outside `b`.
inline Shape Subtract(Shape a, Shape b) {
  return [=](P p) { return std::max(a(p), -b(p)); };
}
/// Inside both.
inline Shape Intersect(Shape a, Shape b) {
  return [=](P p) { return std::max(a(p), b(p)); };
}
/// The shape grown by `by` pixels (an outline when painted under the original).
inline Shape Grow(Shape a, float by) {
  return [=](P p) { return a(p) - by; };
}

}  // namespace spritegen
