// Layer collision matrix: bit table and its JSON form.
#include "engine/physics/LayerMatrix.h"

#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsError.h"

namespace engine {

namespace {

void CheckMatrixLayer(int layer, const char* what) {
  if (layer < 0 || layer >= LayerMatrix::LayerCount) {
    throw PhysicsError(std::string("LayerMatrix: ") + what + " layer " + std::to_string(layer) +
                       " is outside 0..31");
  }
}

// Layer names in the file are object keys, so they arrive as text and must be whole numbers.
int ParseLayerKey(const std::string& key, std::string_view source) {
  // from_chars must consume the whole key: "9x" fails on the leftover x, while " 9" and "+9" fail
  // at once because it skips neither blanks nor a plus sign. A number too large for int sets ec.
  // "09" passes as 9.
  int value = -1;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (ec != std::errc{} || end != key.data() + key.size() || value < 0 || value >= LayerMatrix::LayerCount) {
    throw PhysicsError(std::string(source) + ": ignore." + key + ": the key must be a layer number 0..31");
  }
  return value;
}

}  // namespace

LayerMatrix::LayerMatrix() { masks_.fill(0xFFFFFFFFu); }

// Both layers are checked before either row is written, so a throw leaves the table as it was.
void LayerMatrix::SetCollision(int a, int b, bool collide) {
  CheckMatrixLayer(a, "first");
  CheckMatrixLayer(b, "second");
  auto ua = static_cast<std::size_t>(a);
  auto ub = static_cast<std::size_t>(b);
  // The pair is stored twice, once in each layer's row: cutting 3 and 5 clears bit 5 of row 3 and
  // bit 3 of row 5. Mask reads a single row, so the two must agree.
  if (collide) {
    masks_[ua] |= 1u << b;
    masks_[ub] |= 1u << a;
  } else {
    masks_[ua] &= ~(1u << b);
    masks_[ub] &= ~(1u << a);
  }
}

bool LayerMatrix::Collides(int a, int b) const {
  // Unlike SetCollision, an outside layer is no error here; it just meets nothing. The test also
  // keeps the shift below within 0..31.
  if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return false;
  return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

LayerMatrix LayerMatrix::FromJson(const nlohmann::json& data, std::string_view source) {
  const std::string src(source);
  if (!data.is_object()) throw PhysicsError(src + ": the layer matrix must be a JSON object");
  for (const auto& [key, value] : data.items()) {
    if (key != "ignore") throw PhysicsError(src + ": " + key + ": unknown field (expected \"ignore\")");
  }
  LayerMatrix matrix;
  auto it = data.find("ignore");
  if (it == data.end()) return matrix;
  if (!it->is_object()) throw PhysicsError(src + ": ignore: must be an object of layer -> list of layers");
  for (const auto& [key, list] : it->items()) {
    int layer = ParseLayerKey(key, source);
    if (!list.is_array()) throw PhysicsError(src + ": ignore." + key + ": must be a list of layer numbers");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& entry = list[i];
      const std::string field = src + ": ignore." + key + "[" + std::to_string(i) + "]";
      if (!entry.is_number_integer())
        throw PhysicsError(field + ": must be a whole layer number, got " + entry.dump());
      // Read as 64 bits and range-checked before narrowing: 4294967305 cut to 32 bits would pass
      // as layer 9.
      auto other = entry.get<std::int64_t>();
      if (other < 0 || other >= LayerCount) {
        throw PhysicsError(field + ": layer " + std::to_string(other) + " is outside 0..31");
      }
      matrix.SetCollision(layer, static_cast<int>(other), false);
    }
  }
  return matrix;
}

nlohmann::json LayerMatrix::ToJson() const {
  nlohmann::json ignore = nlohmann::json::object();
  for (int a = 0; a < LayerCount; ++a) {
    nlohmann::json list = nlohmann::json::array();
    // Starting at a lists each cut pair once, under its lower layer, and still covers a layer cut
    // from itself. With 8 and 9 apart, "8" lists 9 and "9" does not list 8.
    for (int b = a; b < LayerCount; ++b) {
      if (!Collides(a, b)) list.push_back(b);
    }
    if (!list.empty()) ignore[std::to_string(a)] = std::move(list);
  }
  return nlohmann::json{{"ignore", std::move(ignore)}};
}

}  // namespace engine
