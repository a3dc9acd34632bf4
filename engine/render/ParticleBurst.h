// A burst of particles thrown out from a point (a sphere breaking off a vehicle), computed from its age
// alone. The renderer has no clock, so whoever owns a burst asks it for its particles at the current game
// time; the same seed and age always give the same particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace engine {

/// Plain settings; the owner keeps it with the time it started.
struct ParticleBurst {
  Vec3 origin;
  int count = 14;
  /// Initial speed in world units per second (each particle gets 50-100 % of it).
  float speed = 3.0f;
  /// Starting size; each particle shrinks to nothing over its life.
  float size = 0.18f;
  /// Seconds until the last particle is gone (each lives 60-100 % of it).
  float lifetime = 0.7f;
  /// Downward acceleration in world units per second squared.
  float gravity = 6.0f;
  Color color{1, 1, 1, 1};
  std::uint32_t seed = 1;

  /// Appends the live particles at `age` seconds after the burst began. Nothing before 0 or after `lifetime`.
  void AppendParticles(float age, std::vector<Particle>& out) const;
  bool Finished(float age) const { return age > lifetime; }
};

}  // namespace engine
