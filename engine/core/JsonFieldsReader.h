// Reading described fields from JSON: templates, the configuration and other records.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetError.h"
#include "engine/core/CompiledTemplate.h"
#include "engine/core/Fields.h"
#include "engine/core/JsonFieldsShared.h"

namespace engine {

class TemplateLibrary;

/// A reference met while reading, resolved once the whole tree exists.
struct PendingReference {
  std::function<bool(GameObject*)> set;
  std::string_view typeName;
  GameObject* scopeRoot = nullptr;
  std::string target;  // "@" or "@Child/Grandchild", without a "#N" suffix
  std::string file, jsonPath;
  /// "@Path#N": the n-th component of the type on that object (only where the slot offers setNth).
  size_t nth = 0;
  std::function<bool(GameObject*, size_t)> setNth;
};

/// Reads fields from a JSON object. Missing members keep their defaults; members that no field claims,
/// values of the wrong type and unknown enum names are AssetErrors naming the file and JSON path.
class JsonFieldReader final : public FieldReader {
 public:
  JsonFieldReader(const nlohmann::json& object, std::string file, std::string jsonPath,
                  const TemplateLibrary* library = nullptr,
                  std::vector<PendingReference>* references = nullptr, GameObject* scopeRoot = nullptr);
  /// Names that belong to the surrounding format, not to the record ("type", "enabled").
  void Allow(std::string name) { claimed_.insert(std::move(name)); }
  /// Throws for members that no field claimed, then for the first rule on the whole record that failed.
  void Finish(std::string_view recordName) const;
  /// Also writes down every field visit and the value read, for a template's checked form (CompiledTemplate).
  void RecordInto(std::vector<FieldStep>* steps) { plan_ = steps; }

  /// Fields after a heading are read from the member object named by the heading, when there is one.
  void Heading(std::string_view text) override;
  void Value(std::string_view name, FieldPtr field) override;
  void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
  void Reference(std::string_view name, RefSlot slot) override;
  void ReferenceList(std::string_view name, RefListSlot slot) override;
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) override;
  [[noreturn]] bool Reject(std::initializer_list<std::string_view> fields,
                           const std::string& message) override;
  /// Keeps the first such rejection; Finish throws it after the unknown members.
  bool RejectAfterRecord(std::initializer_list<std::string_view> fields, const std::string& message) override;

 private:
  const nlohmann::json* Member(std::string_view name);
  bool ReadValue(std::string_view name, FieldPtr field);
  bool ReadEnum(std::string_view name, int& value, std::span<const std::string_view> names);
  FieldStep* Note(FieldStep::Kind kind, std::string_view name, bool present);
  [[noreturn]] void Fail(std::string_view name, const std::string& message,
                         const std::string& suffix = "") const;
  // Fails when a path the field holds would leave the assets folder.
  void CheckInside(std::string_view name, const std::string& path, const std::string& suffix = "") const;
  // The error at a field: under the group it was found in, or where it belongs when the
  // file does not hold it.
  AssetError At(std::string_view name, const std::string& message, const std::string& suffix = "") const;
  AssetError Rejection(std::initializer_list<std::string_view> fields, const std::string& message);
  // The reference's index in the pending list, or -1 for null.
  int32_t AddReference(const nlohmann::json& value, std::function<bool(GameObject*)> set,
                       std::function<bool(GameObject*, size_t)> setNth, std::string_view typeName,
                       const std::string& path);

  const nlohmann::json& object_;
  std::string file_, path_;
  const TemplateLibrary* library_;
  std::vector<PendingReference>* references_;
  GameObject* scopeRoot_;
  const nlohmann::json* group_ = nullptr;
  std::string groupName_;
  std::string memberGroup_;  // the group the last member was found in, for error paths
  std::string heading_;      // the heading the fields now visited stand under, held in the file or not
  std::optional<AssetError> afterRecord_;
  std::set<std::string, std::less<>> claimed_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> claimedInGroup_;
  std::vector<FieldStep>* plan_ = nullptr;
};

/// Loads a plain record (such as the configuration) from a JSON file; AssetError on any fault.
void LoadRecordFile(const std::string& path, const std::string& displayName,
                    const std::function<void(FieldVisitor&)>& describe, const TemplateLibrary* library);

/// Reads a plain record from JSON already parsed, as LoadRecordFile does (members left
/// out keep their values).
void ReadRecord(const nlohmann::json& object, const std::string& displayName,
                const std::function<void(FieldVisitor&)>& describe, const TemplateLibrary* library);

/// Parses a JSON file; AssetError naming the file (and line for syntax errors).
nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName);

}  // namespace engine
