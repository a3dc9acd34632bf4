// Checked handles to physics bodies and joints: a slot index plus the slot's generation.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// A handle to a body of a PhysicsWorld. A default-constructed id is null. Once the body is destroyed the id
/// is stale: every world call rejects it (setters return false, getters return a neutral value), so a handle
/// held past its body's life never reaches freed memory.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 only for the null id; live slots count from 1.

  constexpr bool IsNull() const { return generation == 0; }
  constexpr std::uint64_t Packed() const { return (std::uint64_t{generation} << 32) | index; }
  constexpr bool operator==(const BodyId&) const = default;
};

/// A handle to a hinge joint of a PhysicsWorld, checked the same way as BodyId.
struct JointId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr std::uint64_t Packed() const { return (std::uint64_t{generation} << 32) | index; }
  constexpr bool operator==(const JointId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::BodyId> {
  std::size_t operator()(const engine::BodyId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.Packed());
  }
};
template <>
struct std::hash<engine::JointId> {
  std::size_t operator()(const engine::JointId& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.Packed());
  }
};
