// The authoring asset that lists the enumerations to generate and where they go.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/tools/EnumConfig.h"

namespace game {

/// A target folder and the enumerations to write into it. Loaded from a JSON asset of the form
/// {"FilePath": "Assets/", "Enums": [{"Name": "Fruit", "Enum": ["Red Apple", "Pear"]}]}; both top-level
/// fields and "Enum" may be left out (defaults below), "Name" may not.
struct EnumEditor {
  /// The default target folder.
  static constexpr std::string_view Assets = "Assets/";

  /// Folder the files go into, with its trailing separator (it is prefixed to the file name as it is);
  /// relative to the current directory unless absolute.
  std::string FilePath = std::string(Assets);
  std::vector<EnumConfig> Enums;

  /// Reads the asset in `file`. Throws std::runtime_error "FILE: JSON-POINTER: problem" for a file that
  /// cannot be read, bad JSON, a wrong type, a missing or empty name, or an unknown field.
  static EnumEditor Load(const std::filesystem::path& file);
  /// Reads an already parsed asset; `source` names it in error messages.
  static EnumEditor FromJson(const nlohmann::json& asset, const std::string& source);

  /// Writes every entry of Enums into FilePath with EnumCreator::WriteToEnum, in order; stops at and
  /// passes on the first failure.
  void Save() const;
  /// Chooses the target folder: FilePath becomes `folder` with a trailing '/' added when missing.
  void Path(std::string_view folder);
};

}  // namespace game
