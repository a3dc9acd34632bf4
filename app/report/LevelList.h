// The level templates the game plays, in order: the configuration's LevelPrefabs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app::report {

/// Reads LevelPrefabs from `config` (assets/config.json); an unreadable file or list is an error naming it.
std::vector<std::string> ConfiguredLevels(const std::filesystem::path& config);

/// The configured levels that `wanted` names, each by its path ("levels/level3.json") or its stem
/// ("level3"), in the configuration's order; all of them when `wanted` is empty. A name that is not
/// configured is an error naming it.
std::vector<std::string> PickLevels(const std::vector<std::string>& configured,
                                    const std::vector<std::string>& wanted);

/// "levels/level3.json" -> "level3".
std::string LevelName(const std::string& level);

}  // namespace app::report
