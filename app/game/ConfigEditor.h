// Edits the configuration while the game runs (the developer console's configuration panel calls this; so do
// tests): each edit is read and checked exactly as the file is, kept in a pending copy until the next level
// start, and Save writes the changed values back into the file without touching any other byte.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/FileWrite.h"
#include "game/core/Config.h"

namespace engine {
class TemplateLibrary;
}

namespace app {

class ConfigEditor {
 public:
  /// `live` is the record the game reads; `fullPath` the file it came from, named `displayName` in errors.
  ConfigEditor(game::Config& live, std::string fullPath, std::string displayName,
               const engine::TemplateLibrary* library);

  /// What the next level start will use.
  const game::Config& pending() const { return pending_; }
  /// Sets the value at `pointer` (the file's JSON pointer, e.g. "/Настройки джоинтов/SpringForce") in the
  /// pending copy, through the file's reader and checks. A refused value leaves everything as it was and
  /// returns the same message a file holding it would give ("config.json:
  /// /Настройки линии/DelayBetweenPlay: ...").
  std::optional<std::string> Edit(std::string_view pointer, const nlohmann::json& value);
  /// Values edited since the last save (or reload), by pointer, as they will be written.
  const std::map<std::string, nlohmann::json>& unsaved() const { return unsaved_; }
  /// Whether the pending copy differs from what is playing.
  bool HasPending() const { return pendingDiffers_; }
  /// Makes the pending copy the live record (at a level start).
  void ApplyPending();
  /// After the file was read again: `loaded` becomes both live and pending; unsaved edits are dropped.
  void Reset(const game::Config& loaded);
  /// Writes the unsaved values into the file, each in place of its old text; the rest of the file, headings,
  /// order and layout included, stays byte for byte. A file that is a link stays one: its target is written.
  /// Returns an error (and writes nothing) when a value is not in the file or the file cannot be written
  /// (with the system's reason).
  std::optional<std::string> Save();
  /// Wraps the save's write (the host's file watcher, so that the save is not taken for a change).
  void SetWriteThrough(engine::WriteThrough through) { writeThrough_ = std::move(through); }

  /// The JSON number that reads back as exactly `f`, in its shortest form (0.3, not 0.30000001192092896).
  static nlohmann::json Number(float f);

 private:
  game::Config& live_;
  game::Config pending_;
  std::string fullPath_, displayName_;
  const engine::TemplateLibrary* library_;
  std::map<std::string, nlohmann::json> unsaved_;
  bool pendingDiffers_ = false;
  engine::WriteThrough writeThrough_;
};

}  // namespace app
