// Perspective projection of the camera component, and its place as the scene's main camera.
#include "engine/camera/Camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// A NaN in either plane fails these comparisons. Only the far plane needs the finite test, since
// near must be smaller than it.
bool ValidClip(float nearClip, float farClip) {
  return nearClip > 0.0f && farClip > nearClip && std::isfinite(farClip);
}

}  // namespace

void Camera::SetFieldOfView(float degrees) {
  if (!ValidFieldOfView(degrees))
    throw std::invalid_argument("Camera field of view must lie between 0 and 180 degrees, got " +
                                std::to_string(degrees));
  fieldOfView_ = degrees;
}

// Widens the tangent, not the angle, because the horizontal half extent is this tangent times the
// aspect. With a 60 degree field, aspect 0.5 and minimum 0.75, 0.577 becomes 0.866 (about 82
// degrees shown), and 0.866 * 0.5 equals 0.577 * 0.75. A minimum of 0 never takes the widening
// branch, as the aspect is positive.
float Camera::TanHalfHeight() const {
  const float tanHalf = std::tan(fieldOfView_ * Deg2Rad * 0.5f);
  return aspect() < minAspect_ ? tanHalf * minAspect_ / aspect() : tanHalf;
}

float Camera::shownFieldOfView() const { return 2.0f * std::atan(TanHalfHeight()) * Rad2Deg; }

void Camera::SetMinAspect(float aspect) {
  // Written as a negated range so that NaN is rejected too.
  if (!(aspect >= 0.0f && aspect <= 100.0f))
    throw std::invalid_argument("Camera minimum aspect must lie between 0 and 100, got " +
                                std::to_string(aspect));
  minAspect_ = aspect;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  if (!ValidClip(nearClip, farClip))
    throw std::invalid_argument("Camera clip planes must satisfy 0 < near < far, got " +
                                std::to_string(nearClip) + " and " + std::to_string(farClip));
  nearClip_ = nearClip;
  farClip_ = farClip;
}

void Camera::SetScreenSize(Vec2 pixels) {
  // Both sides must be above zero because aspect() and the pixel conversions divide by them.
  if (!(pixels.x > 0 && pixels.y > 0 && std::isfinite(pixels.x) && std::isfinite(pixels.y)))
    throw std::invalid_argument("Camera screen size must be positive in both directions");
  screenSize_ = pixels;
}

void Camera::SetMain(bool main) {
  isMain_ = main;
  // Before OnCreate only the flag is stored; OnCreate publishes it.
  if (created_) Publish();
}

// An unmarked camera clears the service only while it holds it, so it cannot withdraw another
// camera that has become main.
void Camera::Publish() {
  Scene& s = scene();
  if (isMain_)
    s.SetService<Camera>(this);
  else if (s.GetService<Camera>() == this)
    s.SetService<Camera>(nullptr);
}

// Maps pixels to -1..1 on each axis, then scales by the lens. On a 540 x 960 screen, pixel (270,
// 480) gives (0, 0, 1). With z at 1, multiplying by a depth lands on the plane at that depth.
Vec3 Camera::ViewDirection(Vec2 pixels) const {
  float tanHalf = TanHalfHeight();
  float ndcX = pixels.x / screenSize_.x * 2.0f - 1.0f;
  float ndcY = pixels.y / screenSize_.y * 2.0f - 1.0f;
  return {ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const {
  const Transform& t = transform();
  Vec3 dir = t.rotation() * ViewDirection(pixels);
  // The origin uses the unnormalised direction, whose forward part is 1; a unit vector would stop
  // short of the near plane away from the centre.
  return {t.position() + dir * nearClip_, dir.Normalized()};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixels, float depth) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * (ViewDirection(pixels) * depth);
}

ScreenPoint Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().Inverse() * (world - t.position());
  ScreenPoint out;
  out.depth = local.z;
  out.inFront = local.z > 1e-6f;
  float tanHalf = TanHalfHeight();
  // A point on the camera plane has no pixel; give it the centre rather than dividing by zero.
  float z = std::fabs(local.z) > 1e-6f ? local.z : 1.0f;
  float ndcX = std::fabs(local.z) > 1e-6f ? local.x / (z * tanHalf * aspect()) : 0.0f;
  float ndcY = std::fabs(local.z) > 1e-6f ? local.y / (z * tanHalf) : 0.0f;
  out.pixels = {(ndcX + 1.0f) * 0.5f * screenSize_.x, (ndcY + 1.0f) * 0.5f * screenSize_.y};
  return out;
}

void Camera::Describe(FieldVisitor& v) {
  // Old values, put back when CheckAuthored returns false instead of throwing.
  float fov = fieldOfView_, nearClip = nearClip_, farClip = farClip_;
  bool main = isMain_;
  v.Field("FieldOfView", fieldOfView_);
  if (!CheckAuthored(v, ValidFieldOfView(fieldOfView_), {"FieldOfView"},
                     "must lie between 0 and 180 degrees"))
    fieldOfView_ = fov;
  // Both planes are visited before the check, as the rule compares them and a new near must not be
  // judged against an old far.
  v.Field("NearClip", nearClip_);
  v.Field("FarClip", farClip_);
  // Point at the plane that is wrong: the near one if it is not positive, else the far one.
  bool nearOk = nearClip_ > 0.0f;
  if (!CheckAuthored(v, ValidClip(nearClip_, farClip_),
                     {nearOk ? "FarClip" : "NearClip", nearOk ? "NearClip" : "FarClip"},
                     "breaks the rule 0 < NearClip < FarClip")) {
    nearClip_ = nearClip;
    farClip_ = farClip;
  }
  const float minAspect = minAspect_;
  v.Field("MinAspect", minAspect_);
  if (!CheckAuthored(v, minAspect_ >= 0.0f && minAspect_ <= 100.0f, {"MinAspect"},
                     "must lie between 0 and 100"))
    minAspect_ = minAspect;
  v.Field("IsMain", isMain_);
  // The visitor writes the flag directly, bypassing SetMain, so a change on a created camera is
  // published here.
  if (created_ && main != isMain_) Publish();
}

void Camera::OnCreate() {
  created_ = true;
  Publish();
}

void Camera::OnDestroy() {
  if (scene().GetService<Camera>() == this) scene().SetService<Camera>(nullptr);
}

}  // namespace engine
