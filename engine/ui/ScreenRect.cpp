#include "engine/ui/ScreenRect.h"

namespace engine {

namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  float c = std::cos(degrees * Deg2Rad), s = std::sin(degrees * Deg2Rad);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The point with the rectangle's rotation undone, so it can be compared with the unrotated corners.
Vec2 Unrotate(const ScreenRect& r, Vec2 screen) {
  if (r.rotationDeg == 0) return screen;
  Vec2 p = r.PivotPoint();
  return p + Rotate(screen - p, -r.rotationDeg);
}

}  // namespace

Vec2 ScreenRect::Center() const {
  Vec2 offset{(0.5f - pivot.x) * w, (0.5f - pivot.y) * h};
  return PivotPoint() + Rotate(offset, rotationDeg);
}

Vec2 ScreenRect::ToFraction(Vec2 screen) const {
  Vec2 q = Unrotate(*this, screen);
  return {w != 0 ? (q.x - x) / w : 0.5f, h != 0 ? (q.y - y) / h : 0.5f};
}

bool ScreenRect::Contains(Vec2 screen) const {
  if (!(w > 0) || !(h > 0)) return false;
  Vec2 q = Unrotate(*this, screen);
  return q.x >= x && q.x <= x + w && q.y >= y && q.y <= y + h;
}

}  // namespace engine
