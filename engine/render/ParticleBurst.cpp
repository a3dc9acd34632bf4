#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A small integer hash (not a generator with state) so each particle's randomness depends only on seed and
// index: the burst can be evaluated at any age, in any order, and repeat exactly.
float Hash01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) {
  std::uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u ^ (channel + 1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleBurst::AppendParticles(float age, std::vector<Particle>& out) const {
  if (age < 0.0f || age > lifetime || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    auto idx = static_cast<std::uint32_t>(i);
    // Uniform direction on the sphere, tilted upwards so debris first rises.
    float z = Hash01(seed, idx, 0) * 2.0f - 1.0f;
    float a = Hash01(seed, idx, 1) * 2.0f * Pi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 dir = Vec3{r * std::cos(a), z * 0.5f + 0.5f, r * std::sin(a)}.Normalized();
    float v = speed * (0.5f + 0.5f * Hash01(seed, idx, 2));
    float life = lifetime * (0.6f + 0.4f * Hash01(seed, idx, 3));
    if (age > life) continue;
    float t = age / life;
    Particle p;
    p.position = origin + dir * (v * age) + Vec3{0, -0.5f * gravity * age * age, 0};
    p.size = size * (1.0f - t);
    p.color = color;
    p.color.a = color.a * (1.0f - t * t);
    out.push_back(p);
  }
}

}  // namespace engine
