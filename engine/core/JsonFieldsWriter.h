// Writing described fields as JSON: the scene dump, the inspector's copy, an authored enemy's export.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/JsonFieldsShared.h"

namespace engine {

/// Writes fields as JSON: the scene dump, the inspector's copy, the export of an authored enemy.
/// References are written as "@" + the world path of the object they point at (null when missing), with "#N"
/// when they point at the n-th (n > 0) component of their type on it.
class JsonFieldWriter final : public FieldVisitor {
 public:
  /// The reference text of an object ("@Child/Grandchild"), or nullopt when it cannot be written.
  using PathOf = std::function<std::optional<std::string>(const GameObject&)>;
  /// `grouped`: fields after a heading go into a member object named by the heading (the config file's form).
  /// `pathOf`: how references are written (default: "@" + the world path); a reference it cannot write is
  /// written as null and reported to `unwritable` with the field's name.
  explicit JsonFieldWriter(nlohmann::ordered_json& out, bool grouped = false, PathOf pathOf = {},
                           std::function<void(std::string_view)> unwritable = {})
      : out_(out), grouped_(grouped), pathOf_(std::move(pathOf)), unwritable_(std::move(unwritable)) {}
  void Heading(std::string_view text) override;
  void Value(std::string_view name, FieldPtr field) override;
  void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
  void Reference(std::string_view name, RefSlot slot) override;
  void ReferenceList(std::string_view name, RefListSlot slot) override;
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) override;

 private:
  nlohmann::ordered_json& Target();
  nlohmann::ordered_json RefText(std::string_view name, GameObject* target, size_t nth) const;
  nlohmann::ordered_json& out_;
  bool grouped_;
  std::string group_;
  PathOf pathOf_;
  std::function<void(std::string_view)> unwritable_;
};

}  // namespace engine
