// A headless scene with a main camera and its brain, stepped frame by frame, and pose comparisons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"

namespace cameratest {

// Sixty steps of this length make one second, so a count of 15 frames stands for 0.25 s of blend.
inline constexpr float Frame60 = 1.0f / 60.0f;

// On failure both points are printed. A NaN coordinate makes the comparison false, so it counts as
// a failure.
inline ::testing::AssertionResult Near(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-3f) {
  if (engine::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << tolerance << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(engine::Vec2 a, engine::Vec2 b, float tolerance = 1e-2f) {
  if ((a - b).Length() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ")";
}

// Compared by the angle between the two rotations, so the tolerance is in degrees and not in
// quaternion components.
inline ::testing::AssertionResult Near(engine::Quat a, engine::Quat b, float degrees = 0.05f) {
  float angle = engine::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

class CameraTest : public ::testing::Test {
 protected:
  /// The main camera with a brain; blends are cuts unless a test sets a blend time.
  void SetUp() override {
    // Made before the objects of the test body, so the brain is older than the components a test
    // adds.
    cameraObject = &scene.CreateObject("Main Camera");
    camera = &cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    brain = &cameraObject->AddComponent<engine::CameraBrain>();
    brain->SetDefaultBlendTime(0.0f);
  }

  // The view is active from here on and can be shown by the next frame; the scene owns it, so the
  // reference holds until its object is destroyed. Between equal priorities the later call wins.
  engine::VirtualCamera& MakeView(const std::string& name, int priority, engine::Vec3 position,
                                  engine::Quat rotation = engine::Quat::Identity()) {
    auto& obj = scene.CreateObject(name);
    obj.transform().SetPositionAndRotation(position, rotation);
    auto& view = obj.AddComponent<engine::VirtualCamera>();
    view.SetPriority(priority);
    return view;
  }

  engine::GameObject& MakeTarget(const std::string& name, engine::Vec3 position) {
    auto& obj = scene.CreateObject(name);
    obj.transform().SetPosition(position);
    return obj;
  }

  void Frames(int n, float dt = Frame60) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }

  engine::Vec3 CameraPosition() const { return cameraObject->transform().position(); }
  engine::Quat CameraRotation() const { return cameraObject->transform().rotation(); }

  // Owns the objects behind the raw pointers below. GoogleTest builds a new fixture for each test,
  // so no view or time scale carries over.
  engine::Scene scene;
  engine::GameObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;
};

}  // namespace cameratest
