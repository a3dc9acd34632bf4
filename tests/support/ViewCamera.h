// The Camera component posed and shaped as a render list's viewpoint, for tests that ask where that viewpoint
// shows a world point: the Camera's projection is the one the game's input and scripts use, so such a test
// checks the picture against the mapping that is played with.
#pragma once

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderList.h"

namespace support {

class ViewCamera {
 public:
  /// A camera at `view`'s pose, field of view and clip planes, on a screen of `screen` pixels.
  ViewCamera(const engine::CameraView& view, engine::Vec2 screen) {
    engine::GameObject& o = scene_.CreateObject("Camera");
    o.transform().SetPositionAndRotation(view.position, view.rotation);
    camera_ = &o.AddComponent<engine::Camera>();
    camera_->SetFieldOfView(view.fovY);
    camera_->SetClipPlanes(view.nearPlane, view.farPlane);
    camera_->SetScreenSize(screen);
  }

  const engine::Camera& camera() const { return *camera_; }
  /// Where the camera shows `world`, in pixels from the bottom left; the point must be in front of it.
  engine::Vec2 Pixel(engine::Vec3 world) const {
    engine::ScreenPoint p = camera_->WorldToScreenPoint(world);
    EXPECT_TRUE(p.inFront) << "the point is not in front of the camera";
    return p.pixels;
  }

 private:
  engine::Scene scene_;
  engine::Camera* camera_ = nullptr;
};

}  // namespace support
