// The drawn frame the physics benches step: spheres in rows of ten, each jointed to the next in its row and
// to the one beside it in the next row (about two joints a sphere, as a drawn vehicle has), with the game's
// hinge.
#pragma once

#include <utility>
#include <vector>

#include "engine/physics/HingeDesc.h"
#include "engine/physics/PhysicsSettings.h"

namespace bench {

constexpr int RowLength = 10;
constexpr float Spacing = 0.5f;
constexpr float SphereRadius = 0.25f;

/// Nothing sleeps, as while a vehicle drives.
inline engine::PhysicsSettings FrameSettings() {
  engine::PhysicsSettings s;
  s.sleepLinearThreshold = 0;
  s.sleepAngularThreshold = 0;
  return s;
}

inline engine::Vec3 SpherePosition(int i) {
  return {Spacing * static_cast<float>(i % RowLength), SphereRadius,
          Spacing * static_cast<float>(i / RowLength)};
}

/// The joints of `count` spheres, in the order they are made.
inline std::vector<std::pair<int, int>> FrameLinks(int count) {
  std::vector<std::pair<int, int>> links;
  for (int i = 0; i < count; ++i) {
    if (i % RowLength + 1 < RowLength && i + 1 < count) links.emplace_back(i, i + 1);
    if (i + RowLength < count) links.emplace_back(i, i + RowLength);
  }
  return links;
}

inline engine::HingeDesc GameHinge() {
  engine::HingeDesc h;
  h.axis = {1, 1, 1};
  h.useSpring = true;
  h.spring = {200, 5000, 0};
  h.useLimits = true;
  h.limits = {-20, 500, 0, 0, 0};
  return h;
}

}  // namespace bench
