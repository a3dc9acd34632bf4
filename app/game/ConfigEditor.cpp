#include "app/game/ConfigEditor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/AssetError.h"
#include "engine/core/FloatChars.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonSpan.h"

namespace app {

using nlohmann::json;

namespace {

// A value as it goes into the file: lists keep the ", " the shipped file uses between their numbers.
std::string Text(const json& value) {
  // A plain dump would write a list as [1,2]; joining the elements by hand gives [1, 2].
  if (!value.is_array()) return value.dump();
  std::string out = "[";
  for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
  return out + "]";
}

std::optional<std::string> ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::string("cannot read the file");
  text = ss.str();
  return std::nullopt;
}

}  // namespace

ConfigEditor::ConfigEditor(game::Config& live, std::string fullPath, std::string displayName,
                           const engine::TemplateLibrary* library)
    : live_(live),
      pending_(live),
      fullPath_(std::move(fullPath)),
      displayName_(std::move(displayName)),
      library_(library) {}

json ConfigEditor::Number(float f) {
  char buffer[32];
  auto end = engine::FloatToChars(buffer, buffer + sizeof buffer, f).ptr;
  // Parsing the short digits yields the double nearest to that text, which dumps short again;
  // storing f directly would widen it and show the extra digits.
  return json::parse(std::string_view(buffer, size_t(end - buffer)));
}

std::optional<std::string> ConfigEditor::Edit(std::string_view pointer, const json& value) {
  // A one-member file: the reader leaves every other field as it is in the copy.
  json object = json::object();
  try {
    // Builds the headings on the way: "/A/B" becomes an object A holding B. A malformed pointer
    // throws and is refused here.
    object[json::json_pointer(std::string(pointer))] = value;
  } catch (const json::exception&) {
    return displayName_ + ": " + std::string(pointer) + ": not a field of the configuration";
  }
  // Copied from the pending record, not the live one, so earlier edits survive; a read that fails
  // halfway spoils only the trial.
  game::Config trial = pending_;
  try {
    engine::ReadRecord(
        object, displayName_, [&](engine::FieldVisitor& v) { trial.Describe(v); }, library_);
  } catch (const engine::AssetError& e) {
    return std::string(e.what());
  }
  pending_ = std::move(trial);
  unsaved_[std::string(pointer)] = value;
  pendingDiffers_ = true;
  return std::nullopt;
}

void ConfigEditor::ApplyPending() {
  if (!pendingDiffers_) return;
  // live_ is a reference, so this overwrites the game's own record in place.
  live_ = pending_;
  pendingDiffers_ = false;
}

void ConfigEditor::Reset(const game::Config& loaded) {
  live_ = loaded;
  pending_ = loaded;
  unsaved_.clear();
  pendingDiffers_ = false;
}

std::optional<std::string> ConfigEditor::Save() {
  if (unsaved_.empty()) return std::nullopt;
  std::string text;
  if (auto error = ReadText(fullPath_, text)) return displayName_ + ": /: " + *error;

  struct Patch {
    engine::TextSpan span;
    std::string pointer, text;
    const json* value;
  };
  std::vector<Patch> patches;
  for (const auto& [pointer, value] : unsaved_) {
    std::string at = pointer;
    std::optional<engine::TextSpan> span = engine::FindJsonValue(text, at);
    if (!span) {
      // The reader also takes a field written at the top level instead of under its heading.
      at = pointer.substr(pointer.rfind('/'));
      span = engine::FindJsonValue(text, at);
    }
    if (!span)
      return displayName_ + ": " + pointer +
             ": not in the file, so there is no value to replace; add it by hand";
    patches.push_back({*span, at, Text(value), &value});
  }
  std::sort(patches.begin(), patches.end(),
            [](const Patch& a, const Patch& b) { return a.span.begin > b.span.begin; });
  for (const Patch& p : patches) text.replace(p.span.begin, p.span.end - p.span.begin, p.text);

  // The patched text must hold exactly the edited values, or the scan went astray: better nothing written.
  json check = json::parse(text, nullptr, false);
  for (const Patch& p : patches) {
    json::json_pointer at(p.pointer);
    if (check.is_discarded() || !check.contains(at) || check[at] != *p.value)
      return displayName_ + ": " + p.pointer + ": the value could not be placed in the file; nothing written";
  }
  // The whole text as boot reads it: each edit was checked against the pending record, but a rule between
  // two fields (the joint limits) can fail against what the file holds now.
  try {
    game::Config whole;
    engine::ReadRecord(
        check, displayName_, [&](engine::FieldVisitor& v) { whole.Describe(v); }, library_);
  } catch (const engine::AssetError& e) {
    return std::string(e.what()) + "; nothing written";
  }
  // Through a link to the file it names, so a configuration kept elsewhere and linked in stays linked.
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(fullPath_, ec);
  if (ec) return displayName_ + ": /: cannot write the file (" + ec.message() + ")";
  auto write = [&] { engine::WriteFileDurably(target, text, engine::Existing::Replace); };
  try {
    engine::WriteVia(writeThrough_, displayName_, write);
  } catch (const std::system_error& e) {
    return displayName_ + ": /: cannot write the file (" + e.code().message() + ")";
  }
  unsaved_.clear();
  return std::nullopt;
}

}  // namespace app
