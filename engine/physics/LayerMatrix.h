// Which of the 32 physics layers meet which: a symmetric 32x32 table of bits, loadable from authored JSON.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// The layer collision matrix. Every pair of layers collides until told otherwise; SetCollision keeps the
/// table symmetric. The JSON form lists, per layer, the layers it does NOT collide with:
///   { "ignore": { "9": [8, 9], "10": [10, 11] } }
/// A pair listed under either of its layers is cut both ways; layers not listed collide with everything.
class LayerMatrix {
 public:
  static constexpr int LayerCount = 32;

  LayerMatrix();

  /// Throws PhysicsError when a layer is outside 0..31.
  void SetCollision(int a, int b, bool collide);
  bool Collides(int a, int b) const;
  /// Bit mask of the layers that `layer` meets.
  std::uint32_t Mask(int layer) const { return masks_[static_cast<std::size_t>(layer)]; }

  /// Builds a matrix from authored data. Throws PhysicsError naming `source` and the offending field.
  static LayerMatrix FromJson(const nlohmann::json& data, std::string_view source);
  /// The JSON form above, listing every cut pair once, under its lower layer.
  nlohmann::json ToJson() const;

  bool operator==(const LayerMatrix&) const = default;

 private:
  std::array<std::uint32_t, LayerCount> masks_;
};

}  // namespace engine
