/*
 * Turns a visited record into JSON, one member for each field visited. Every visit converts its
 * value and stores it under the field's name in the object Target() picks: the caller's, or the
 * group of the latest heading, so the order of visits decides where a field lands. References pass
 * through RefText, and a nested record is filled by a second writer before it is stored.
 */
#include "engine/core/JsonFieldsWriter.h"

#include "engine/core/GameObject.h"

namespace engine {

void JsonFieldWriter::Heading(std::string_view text) {
  if (grouped_) group_ = std::string(text);
}

nlohmann::ordered_json& JsonFieldWriter::Target() {
  if (group_.empty()) return out_;
  // Indexing adds a null member on first use, which becomes an object here. A heading without
  // fields therefore leaves no empty group.
  auto& g = out_[group_];
  if (!g.is_object()) g = nlohmann::ordered_json::object();
  return g;
}

void JsonFieldWriter::Value(std::string_view name, FieldPtr field) {
  std::string key(name);
  auto& out = Target();
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Vec2>)
          out[key] = {ShortestDecimal(p->x), ShortestDecimal(p->y)};
        else if constexpr (std::is_same_v<T, Vec3>)
          out[key] = {ShortestDecimal(p->x), ShortestDecimal(p->y), ShortestDecimal(p->z)};
        else if constexpr (std::is_same_v<T, Quat>) {
          // Written as three Euler angles, not as the four quaternion components.
          Vec3 e = p->EulerAngles();
          out[key] = {ShortestDecimal(e.x), ShortestDecimal(e.y), ShortestDecimal(e.z)};
        } else if constexpr (std::is_same_v<T, Color>)
          out[key] = {ShortestDecimal(p->r), ShortestDecimal(p->g), ShortestDecimal(p->b),
                      ShortestDecimal(p->a)};
        else if constexpr (std::is_same_v<T, float>)
          out[key] = ShortestDecimal(*p);
        else if constexpr (std::is_same_v<T, std::vector<float>>) {
          // Starting from an explicit array makes an empty list come out as [] instead of null.
          auto arr = nlohmann::ordered_json::array();
          for (float v : *p) arr.push_back(ShortestDecimal(v));
          out[key] = arr;
        } else if constexpr (std::is_same_v<T, std::vector<Vec3>>) {
          auto arr = nlohmann::ordered_json::array();
          for (auto& v : *p)
            arr.push_back({ShortestDecimal(v.x), ShortestDecimal(v.y), ShortestDecimal(v.z)});
          out[key] = arr;
        } else if constexpr (std::is_same_v<T, TemplateRef> || std::is_same_v<T, AssetPath>) {
          out[key] = p->path.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(p->path);
        } else if constexpr (std::is_same_v<T, std::vector<TemplateRef>>) {
          auto arr = nlohmann::ordered_json::array();
          // An empty path stays an empty string in a list, while a single field turns it into
          // null.
          for (auto& v : *p) arr.push_back(v.path);
          out[key] = arr;
        } else
          out[key] = *p;
      },
      field);
}

void JsonFieldWriter::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
  auto& out = Target();
  // With three names, 1 is written as names[1], but 3 or -1 goes out as the bare number, so an
  // unnamed value isn't lost.
  if (value >= 0 && size_t(value) < names.size())
    out[std::string(name)] = std::string(names[size_t(value)]);
  else
    out[std::string(name)] = value;
}

nlohmann::ordered_json JsonFieldWriter::RefText(std::string_view name, GameObject* target, size_t nth) const {
  if (!target) return nullptr;
  std::optional<std::string> path =
      pathOf_ ? pathOf_(*target) : std::optional<std::string>("@" + target->Path());
  if (!path) {
    if (unwritable_) unwritable_(name);
    return nullptr;
  }
  // Index 0 gets no suffix: "@Door" with nth 2 becomes "@Door#2", with nth 0 just "@Door".
  return nth > 0 ? *path + "#" + std::to_string(nth) : *path;
}

void JsonFieldWriter::Reference(std::string_view name, RefSlot slot) {
  GameObject* g = slot.get();
  Target()[std::string(name)] = RefText(name, g, g && slot.nth ? slot.nth() : 0);
}

void JsonFieldWriter::ReferenceList(std::string_view name, RefListSlot slot) {
  auto arr = nlohmann::ordered_json::array();
  for (size_t i = 0; i < slot.size(); ++i) {
    GameObject* g = slot.get(i);
    // A missing object adds null rather than being skipped, so later entries keep their positions.
    // The slot's optional `nth` is asked only when there is an object.
    arr.push_back(RefText(name, g, g && slot.nth ? slot.nth(i) : 0));
  }
  Target()[std::string(name)] = arr;
}

void JsonFieldWriter::Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) {
  auto& out = Target();
  nlohmann::ordered_json sub = nlohmann::ordered_json::object();
  // The nested writer is ungrouped, so headings inside the record don't split it. It fills `sub`
  // rather than `out_`, whose growth could invalidate the `out` reference held across describe().
  JsonFieldWriter w(sub, false, pathOf_, unwritable_);
  describe(w);
  out[std::string(name)] = sub;
}

}  // namespace engine
