/*
 * Walks a described record and turns its fields into ImGui rows or editors. levels_ is a stack
 * with one entry per nested record, holding the JSON pointers reached so far and whether a heading
 * is open or folded. Heading and Record change that stack; the field methods read it to skip
 * hidden fields and to address an edit. Each tree node that opened needs one TreePop, a duty
 * shared by CloseHeading, Record and Finish.
 */
#include "app/game/DevConsoleFields.h"

#include <imgui.h>

#include <algorithm>

#include "app/game/ConfigEditor.h"
#include "engine/core/JsonFields.h"
#include "game/core/Config.h"

#include <cstdio>
#include <type_traits>
#include <utility>

namespace app {
namespace {

// Where values start, from the panel's left edge, whatever the nesting: the column stays straight.
constexpr float ValueColumn = 260.0f;

std::string Number(float f) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
  return buffer;
}

std::string Path(const std::string& path) { return path.empty() ? "(none)" : path; }

// Picks the text form at compile time. A type that matches no branch is taken for a list and its
// items go through One again, so nested lists work: {1, 2.5} becomes "[1, 2.5]".
template <class T>
std::string One(const T& v) {
  if constexpr (std::is_same_v<T, bool>)
    return v ? "true" : "false";
  else if constexpr (std::is_same_v<T, int>)
    return std::to_string(v);
  else if constexpr (std::is_same_v<T, float>)
    return Number(v);
  else if constexpr (std::is_same_v<T, std::string>)
    return "\"" + v + "\"";
  else if constexpr (std::is_same_v<T, engine::Vec2>)
    return "(" + Number(v.x) + ", " + Number(v.y) + ")";
  else if constexpr (std::is_same_v<T, engine::Vec3>)
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
  else if constexpr (std::is_same_v<T, engine::Color>)
    return "(" + Number(v.r) + ", " + Number(v.g) + ", " + Number(v.b) + ", " + Number(v.a) + ")";
  else if constexpr (std::is_same_v<T, engine::Quat>)
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " + Number(v.w) + ")";
  else if constexpr (std::is_same_v<T, engine::TemplateRef> || std::is_same_v<T, engine::AssetPath>)
    return Path(v.path);
  else {
    std::string out = "[";
    // The text holds just the bracket before the first item, so a length above 1 means that a
    // comma is due. An empty list gives "[]".
    for (const auto& item : v) out += (out.size() > 1 ? ", " : "") + One(item);
    return out + "]";
  }
}

}  // namespace

std::string FormatField(const engine::FieldPtr& field) {
  // The variant holds typed pointers; visit picks the One for the type pointed at. The pointer
  // must not be null.
  return std::visit([](auto* p) { return One(*p); }, field);
}

void DevConsoleFields::Row(std::string_view name, const std::string& value) {
  ImGui::TextUnformatted(name.data(), name.data() + name.size());
  ImGui::SameLine(ValueColumn);
  ImGui::TextUnformatted(value.c_str());
}

// Ends the heading at the current level, if one is open, and points heading back at the record
// itself, so that fields coming next are addressed directly under the record. Calling it with no
// heading open changes nothing on screen.
void DevConsoleFields::CloseHeading() {
  Level& level = levels_.back();
  if (level.headingOpen) ImGui::TreePop();
  level.headingOpen = level.hidden = false;
  level.heading = level.record;
}

std::string DevConsoleFields::PointerOf(std::string_view name) const {
  // A field named Width under the heading Line of the top record gets "/Line/Width". Names pass
  // through JsonPointerToken because a slash separates the parts of a pointer.
  return levels_.back().heading + "/" + engine::JsonPointerToken(name);
}

// Works on a local copy of the value and reports a change through edit_, leaving the field itself
// alone. A false result tells Value to draw the plain row instead, so nothing may be drawn before
// the type is known to have an editor.
bool DevConsoleFields::Editor(std::string_view name, engine::FieldPtr field) {
  if (!edit_) return false;
  const std::string pointer = PointerOf(name);
  auto label = [&] {
    ImGui::TextUnformatted(name.data(), name.data() + name.size());
    ImGui::SameLine(ValueColumn);
    ImGui::SetNextItemWidth(-1);
  };
  // The widgets share hidden labels such as "##v", so the pointer, which differs from field to
  // field, is what keeps their ImGui identities apart.
  ImGui::PushID(pointer.c_str());
  bool drawn = true;
  if (auto* f = std::get_if<float*>(&field)) {
    label();
    float v = **f;
    ImGui::InputFloat("##v", &v, 0, 0, "%g");
    // Once the field is left, not at every keystroke: "0." on the way to "0.5" is no value to apply.
    if (ImGui::IsItemDeactivatedAfterEdit() && v != **f) edit_(pointer, ConfigEditor::Number(v));
  } else if (auto* i = std::get_if<int*>(&field)) {
    label();
    int v = **i;
    ImGui::InputInt("##v", &v, 0, 0);
    if (ImGui::IsItemDeactivatedAfterEdit() && v != **i) edit_(pointer, v);
  } else if (auto* b = std::get_if<bool*>(&field)) {
    label();
    bool v = **b;
    // A checkbox has no half-typed state, so its change is sent at once.
    if (ImGui::Checkbox("##v", &v)) edit_(pointer, v);
  } else if (auto* list = std::get_if<std::vector<float>*>(&field)) {
    label();
    const std::vector<float>& values = **list;
    // The cells share the remaining width, less 4 pixels each. Counting at least one value keeps
    // an empty list from dividing by zero.
    const float width = ImGui::GetContentRegionAvail().x / float(std::max<size_t>(values.size(), 1)) - 4;
    for (size_t n = 0; n < values.size(); ++n) {
      if (n) ImGui::SameLine();
      ImGui::PushID(int(n));
      ImGui::SetNextItemWidth(width);
      float v = values[n];
      ImGui::InputFloat("##e", &v, 0, 0, "%g");
      if (ImGui::IsItemDeactivatedAfterEdit() && v != values[n]) {
        // One changed cell sends the whole array, since the pointer names the list and not its
        // element: changing the second of {1, 2, 3} to 5 sends [1, 5, 3].
        nlohmann::json all = nlohmann::json::array();
        for (size_t k = 0; k < values.size(); ++k)
          all.push_back(ConfigEditor::Number(k == n ? v : values[k]));
        edit_(pointer, all);
      }
      ImGui::PopID();
    }
  } else {
    drawn = false;
  }
  ImGui::PopID();
  return drawn;
}

std::string_view EnglishHeading(std::string_view authored) {
  static constexpr std::pair<std::string_view, std::string_view> Labels[] = {
      {"Настройки передвижения", "Movement settings"},
      {"Максимальное значение слайдера", "Slider maximum (the ink)"},
      {"0-левое колесо, 1-игрок, 2-правое колесо", "0 = left wheel, 1 = player, 2 = right wheel"},
      {"Настройки джоинтов", "Joint settings"},
      {"Настройки линии", "Line settings"},
      {"Задержка перед показом окна проигрыша/победы", "Delay before the lose/win popup"},
      {"Скорость камеры", "Camera speed"},
      {"Создание врага", "Enemy creation"},
  };
  // Matches the whole heading exactly; a heading that differs by one character gets no label and
  // is shown as authored.
  for (const auto& [from, to] : Labels)
    if (from == authored) return to;
  return {};
}

std::string ConfigFieldNote(std::string_view field, const game::Config& config, float maxDampingTime) {
  if (field == "DampingForce") {
    // With SpringForce 100 and maxDampingTime 0.02 the cap is 2. A DampingForce of 5 is then said
    // to act as 2, while one of 1.5 gets the milder wording.
    const float cap = config.SpringForce * maxDampingTime;
    return "the joints cap it at SpringForce x " + Number(maxDampingTime) + " s = " + Number(cap) +
           (config.DampingForce > cap ? ": this value acts as " + Number(cap) + ", more changes nothing"
                                      : ": more than that changes nothing");
  }
  if (field == "CameraSpeed")
    return "read by nothing: the camera's follow is set on the camera objects of scene.json";
  return {};
}

void DevConsoleFields::NoteUnder(std::string_view name) const {
  if (!note_) return;
  const std::string note = note_(name);
  if (note.empty()) return;
  // Wrapped at the panel's edge: the note is read whole, however narrow the panel.
  ImGui::Indent();
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextDisabled("%s", note.c_str());
  ImGui::PopTextWrapPos();
  ImGui::Unindent();
}

void DevConsoleFields::Heading(std::string_view title) {
  // Closing the previous heading first makes headings siblings. Otherwise each would nest inside
  // the one before it.
  CloseHeading();
  levels_.back().heading = levels_.back().record + "/" + engine::JsonPointerToken(title);
  std::string id(title);
  std::string_view english = EnglishHeading(title);
  // The node's identity stays the authored heading, so its folded state does not depend on the label.
  bool open = english.empty() ? ImGui::TreeNodeEx(id.c_str(), ImGuiTreeNodeFlags_DefaultOpen)
                              : ImGui::TreeNodeEx(id.c_str(), ImGuiTreeNodeFlags_DefaultOpen, "%s  (%.*s)",
                                                  id.c_str(), int(english.size()), english.data());
  levels_.back().headingOpen = open;
  // A folded node pushes nothing in ImGui, so it must not be popped later, and its fields must be
  // skipped. The two flags record these two facts.
  levels_.back().hidden = !open;
}

void DevConsoleFields::Value(std::string_view name, engine::FieldPtr field) {
  if (Hidden()) return;
  if (!Editor(name, field)) Row(name, FormatField(field));
  NoteUnder(name);
}

void DevConsoleFields::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
  if (Hidden()) return;
  // A value outside the names, such as 5 with three names, has no entry to select. It is shown as
  // a bare number without a combo, which also keeps the indexing below in range.
  bool known = value >= 0 && static_cast<std::size_t>(value) < names.size();
  if (edit_ && known) {
    const std::string pointer = PointerOf(name);
    ImGui::TextUnformatted(name.data(), name.data() + name.size());
    ImGui::SameLine(ValueColumn);
    ImGui::SetNextItemWidth(-1);
    ImGui::PushID(pointer.c_str());
    const std::string shown(names[static_cast<std::size_t>(value)]);
    if (ImGui::BeginCombo("##v", shown.c_str())) {
      for (std::size_t n = 0; n < names.size(); ++n) {
        const std::string item(names[n]);
        // Sends the name, not the index, and nothing when the current entry is picked again.
        if (ImGui::Selectable(item.c_str(), int(n) == value) && int(n) != value) edit_(pointer, item);
      }
      ImGui::EndCombo();
    }
    ImGui::PopID();
  } else {
    Row(name, known ? std::string(names[static_cast<std::size_t>(value)]) : std::to_string(value));
  }
  NoteUnder(name);
}

void DevConsoleFields::Reference(std::string_view name, engine::RefSlot slot) {
  if (Hidden()) return;
  engine::GameObject* target = slot.get ? slot.get() : nullptr;
  Row(name, target ? target->Path() : "(none)");
}

void DevConsoleFields::ReferenceList(std::string_view name, engine::RefListSlot slot) {
  if (Hidden()) return;
  std::string out = "[";
  std::size_t n = slot.size ? slot.size() : 0;
  for (std::size_t i = 0; i < n; ++i) {
    engine::GameObject* target = slot.get(i);
    out += (i ? ", " : "") + (target ? target->Path() : std::string("(none)"));
  }
  Row(name, out + "]");
}

void DevConsoleFields::Record(std::string_view name, const std::function<void(FieldVisitor&)>& describe) {
  if (Hidden()) return;
  std::string label(name);
  if (!ImGui::TreeNodeEx(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
  // Taken before the push, while the top level is still the parent: the record's pointer then
  // includes the heading it stands under. Both pointers of the new level start there.
  const std::string record = PointerOf(name);
  levels_.push_back(Level{false, false, record, record});
  describe(*this);
  // The order mirrors the opening: the last heading inside the record closes first, then the level
  // goes, then the record's own node is popped.
  CloseHeading();
  levels_.pop_back();
  ImGui::TreePop();
}

void DevConsoleFields::Finish() {
  // Levels above the first remain only if a describe call was left early, for example by an
  // exception. Each still owes the pop of its record's node. A second call finds nothing open, so
  // the destructor may repeat it.
  while (levels_.size() > 1) {
    CloseHeading();
    levels_.pop_back();
    ImGui::TreePop();
  }
  CloseHeading();
}

}  // namespace app
