// Shows a record's fields in the developer console, each under the editing heading it is described with, read
// only or with editors; also the text form of one field value, which the rows use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace game {
class Config;
}

namespace app {

/// The value as the console shows it: numbers in short form, lists in brackets, paths as written.
std::string FormatField(const engine::FieldPtr& field);

/// The English label shown beside an authored configuration heading (the headings stay as written in
/// config.json); empty for a heading the console does not know.
std::string_view EnglishHeading(std::string_view authored);

/// The line the console shows under a configuration field that does not do what its name promises: the damper
/// past the joints' cap (`maxDampingTime`, seconds of the spring), the fields that nothing
/// reads; empty for the rest.
std::string ConfigFieldNote(std::string_view field, const game::Config& config, float maxDampingTime);

/// A FieldVisitor that writes ImGui rows; make one per panel frame, between ImGui::Begin and End, and pass
/// it to a Describe. A heading opens a tree node that holds the fields after it, up to the next heading or
/// the end of the record it is in, labelled as authored with the English label beside it; nested records are
/// tree nodes of their own. Finish closes what is open.
class DevConsoleFields final : public engine::FieldVisitor {
 public:
  /// Receives an edited value with the JSON pointer of its field in the file's layout (headings as member
  /// objects); the caller applies it, the drawn value is never written.
  using Edit = std::function<void(const std::string& pointer, nlohmann::json value)>;
  /// The line shown under a field, by its name (empty: none).
  using Note = std::function<std::string(std::string_view name)>;

  /// Without `edit` the rows are read only; with it numbers, switches, enumerations and lists of
  /// numbers get editors.
  explicit DevConsoleFields(Edit edit = {}, Note note = {})
      : edit_(std::move(edit)), note_(std::move(note)) {}
  ~DevConsoleFields() override { Finish(); }

  void Heading(std::string_view title) override;
  void Value(std::string_view name, engine::FieldPtr field) override;
  void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
  void Reference(std::string_view name, engine::RefSlot slot) override;
  void ReferenceList(std::string_view name, engine::RefListSlot slot) override;
  void Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) override;
  /// Closes every open heading node.
  void Finish();

 private:
  // One level of record nesting: whether a heading node is open at it, and whether its fields are hidden
  // (a collapsed node or a collapsed parent).
  struct Level {
    bool headingOpen = false;
    bool hidden = false;
    std::string record;   // the pointer of the record this level describes ("" at the top)
    std::string heading;  // the pointer of the open heading's member object, or the record's
  };
  bool Hidden() const { return levels_.back().hidden; }
  void Row(std::string_view name, const std::string& value);
  /// Draws an editor for the value when it has one; false when the row stays read only.
  bool Editor(std::string_view name, engine::FieldPtr field);
  std::string PointerOf(std::string_view name) const;
  void CloseHeading();

  void NoteUnder(std::string_view name) const;

  Edit edit_;
  Note note_;
  std::vector<Level> levels_{Level{}};
};

}  // namespace app
