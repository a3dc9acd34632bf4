// What the harnesses that read scripts share: the input read as one, and the lines they leave out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game/Script.h"

namespace fuzz {

/// The input as a script; nothing when the reader refuses it (a ScriptError, which names file and line).
inline std::optional<app::Script> ReadScript(const uint8_t* data, size_t size, const std::string& name) {
  std::vector<std::string> warnings;
  try {
    return app::Script::Parse(std::string(reinterpret_cast<const char*>(data), size), name, warnings);
  } catch (const app::ScriptError&) {
    return std::nullopt;
  }
}

/// An export writes into the enemies folder, which a harness's assets folder links to the shipped one.
inline bool Exports(const app::ScriptAction& a) {
  return a.kind == app::ScriptAction::Kind::Console && a.name.rfind("ExportEnemy", 0) == 0;
}

}  // namespace fuzz
