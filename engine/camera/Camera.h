// The camera the scene is drawn through: a perspective lens on its object's transform, and the projection
// between world points and screen pixels that input rays and scripted world drags rely on. It is the only
// such projection: the renderer draws the same lens through its GL matrices (engine/render/CameraProjection),
// and a renderer test checks that a point is drawn at the pixel whose ray hits it.
#pragma once

#include "engine/camera/ScreenPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Perspective camera on its object's world pose: it looks along the transform's forward (+z), with the
/// transform's up as screen up, and ignores the transform's scale. Screen pixels have their origin at the
/// bottom left with y up, on a screen of screenSize() pixels.
///
/// The main camera (IsMain) is published as the scene service `Camera` when it is created or made main, and
/// withdrawn when it is destroyed or unmarked; the last camera made main wins.
///
/// Setters throw std::invalid_argument for values that break the lens (a field of view outside 0..180,
/// clip planes not 0 < near < far, a screen with no pixels); authored values are checked on load.
/// Authored fields: FieldOfView, NearClip, FarClip, IsMain, MinAspect. The screen size is the host's, not
/// authored.
///
/// `MinAspect` (0, off, by default) keeps the view at least that wide: on a screen narrower than it (width
/// over height), the shown vertical field of view opens so that the horizontal one is what a screen of that
/// shape would show. A tall phone then sees the sides a reference portrait screen sees, and more sky and
/// ground, rather than losing the sides.
class Camera : public Component {
 public:
  /// Reference screen of the portrait game, used until the host reports the real one.
  static constexpr Vec2 DefaultScreenSize{540, 960};

  /// Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  /// A field of view a camera can show: between 0 and 180 degrees (the virtual cameras check theirs too).
  static bool ValidFieldOfView(float degrees) { return degrees > 0.0f && degrees < 180.0f; }
  /// The vertical field of view drawn on the present screen: `fieldOfView` opened for `MinAspect`.
  float shownFieldOfView() const;
  float minAspect() const { return minAspect_; }
  void SetMinAspect(float aspect);
  float nearClip() const { return nearClip_; }
  float farClip() const { return farClip_; }
  void SetClipPlanes(float nearClip, float farClip);

  /// The output size in pixels. The host sets it at start and on every resize.
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels);
  /// Width divided by height.
  float aspect() const { return screenSize_.x / screenSize_.y; }

  bool isMain() const { return isMain_; }
  /// Marks or unmarks the main camera and updates the scene service at once.
  void SetMain(bool main);

  /// The ray through a pixel, in world space: it starts on the near clip plane and has a unit direction.
  /// The centre of the screen gives the camera's forward.
  Ray ScreenPointToRay(Vec2 pixels) const;
  /// Projects a world point; the inverse of ScreenToWorldPoint.
  ScreenPoint WorldToScreenPoint(Vec3 world) const;
  /// The world point `depth` units in front of the camera (along its forward) that lies under a pixel.
  /// Depth 0 gives the camera's own position.
  Vec3 ScreenToWorldPoint(Vec2 pixels, float depth) const;

  void Describe(FieldVisitor& v) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  /// The view-space direction through a pixel, scaled so that its z is 1.
  Vec3 ViewDirection(Vec2 pixels) const;
  float TanHalfHeight() const;
  void Publish();

  float fieldOfView_ = 60.0f;
  float minAspect_ = 0.0f;
  float nearClip_ = 0.3f;
  float farClip_ = 1000.0f;
  Vec2 screenSize_ = DefaultScreenSize;
  bool isMain_ = false;
  bool created_ = false;
};

}  // namespace engine
