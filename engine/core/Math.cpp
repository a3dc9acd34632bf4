/*
 * Converts quaternions to and from angles and directions, blends them and measures between them.
 * Rotations are taken to be of unit length. Much of the branching keeps a division or an inverse
 * trigonometric function away from inputs where it fails or loses precision.
 */
#include "engine/core/Math.h"

namespace engine {

Vec3 Quat::EulerAngles() const {
  // Inverse of q = Ry * Rx * Rz: read the angles off the rotation matrix.
  float sx = 2.0f * (w * x - y * z);
  // Rounding can push the value slightly past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float ax, ay, az;
  // With pitch at 90 degrees either way, yaw and roll turn about the same axis, so the whole turn
  // goes into yaw.
  if (std::fabs(sx) > 0.99999f) {
    ax = std::asin(sx);
    ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    az = 0.0f;
  } else {
    ax = std::asin(sx);
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  auto wrap360 = [](float deg) {
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  return {wrap360(ax * Rad2Deg), wrap360(ay * Rad2Deg), wrap360(az * Rad2Deg)};
}

Quat Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) nears 0 here, which would spoil the division below.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(Quat a, Quat b) {
  // atan2 of the relative rotation keeps precision for small angles, where acos does not.
  Quat r = a.Inverse() * b;
  float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  // fabs folds q and -q together, so the result stays within 0..180.
  return 2.0f * std::atan2(v, std::fabs(r.w)) * Rad2Deg;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Quat::Identity();
  Vec3 r = Cross(up, f).Normalized();
  // Reached when up is zero or parallel to forward; z stands in, then x if forward lies along z
  // too.
  if (r.SqrLength() < 1e-12f) r = Cross(Vec3::Forward(), f).Normalized();
  if (r.SqrLength() < 1e-12f) r = Vec3::Right();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert it to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // The divisor s is four times one component, chosen to be well away from zero: a half turn about
  // y has trace -1 and takes the m11 branch with s = 4.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float WrapAngle(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // -180 itself becomes 180.
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace engine
