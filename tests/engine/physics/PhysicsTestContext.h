// Test fixture: a world with a floor on the ground layer, helpers to add bodies and to step by time while
// recording every contact event with the step it came from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::test {

inline constexpr int GroundLayer = 7;

struct RecordedContact {
  int step = 0;  // 1-based index of the step that produced it
  ContactEvent event;
};

class PhysicsTestContext {
 public:
  explicit PhysicsTestContext(const PhysicsSettings& settings = {}, bool withFloor = true) : world(settings) {
    if (withFloor) {
      BodyDesc ground;
      ground.shape = ShapeDesc::Box({50, 0.5f, 50});
      ground.pose.position = {0, -0.5f, 0};  // top face at y = 0
      ground.isStatic = true;
      ground.layer = GroundLayer;
      ground.userData = 7000;
      floor = world.CreateBody(ground);
    }
  }

  BodyId AddSphere(Vec3 position, float radius = 0.25f, float mass = 1.0f, bool kinematic = false,
                   bool trigger = false, int layer = 0, std::uint64_t user = 0) {
    BodyDesc d;
    d.shape = ShapeDesc::Sphere(radius);
    d.pose.position = position;
    d.mass = mass;
    d.isKinematic = kinematic;
    d.isTrigger = trigger;
    d.layer = layer;
    d.userData = user;
    return world.CreateBody(d);
  }

  BodyId AddStaticBox(Vec3 position, Vec3 half, bool trigger = false, int layer = 0, std::uint64_t user = 0) {
    BodyDesc d;
    d.shape = ShapeDesc::Box(half);
    d.pose.position = position;
    d.isStatic = true;
    d.isTrigger = trigger;
    d.layer = layer;
    d.userData = user;
    return world.CreateBody(d);
  }

  void Step() {
    world.Step();
    ++steps;
    for (const ContactEvent& e : world.Contacts()) contacts.push_back({steps, e});
  }
  void StepSeconds(float seconds) {
    const int n = static_cast<int>(seconds / world.Settings().fixedStep + 0.5f);
    for (int i = 0; i < n; ++i) Step();
  }

  /// The recorded events of one kind that involve both bodies (in either order).
  std::vector<RecordedContact> Events(ContactKind kind, BodyId x, BodyId y) const {
    std::vector<RecordedContact> out;
    for (const RecordedContact& c : contacts) {
      const bool pair = (c.event.a == x && c.event.b == y) || (c.event.a == y && c.event.b == x);
      if (pair && c.event.kind == kind) out.push_back(c);
    }
    return out;
  }

  PhysicsWorld world;
  BodyId floor;
  int steps = 0;
  std::vector<RecordedContact> contacts;
};

/// Settings under which nothing ever sleeps, so rest is measured rather than imposed.
inline PhysicsSettings NoSleep() {
  PhysicsSettings s;
  s.sleepLinearThreshold = 0;
  s.sleepAngularThreshold = 0;
  return s;
}

}  // namespace engine::test
