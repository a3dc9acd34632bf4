/*
 * Turns the configuration's level list into the paths the tools play. The list is read and checked
 * as a whole, so a caller gets either the full list in file order or an exception. A second step
 * narrows it to the requested names, matching a full path or the stem that LevelName derives.
 */
#include "app/report/LevelList.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app::report {

std::vector<std::string> ConfiguredLevels(const std::filesystem::path& config) {
  std::ifstream in(config);
  if (!in) throw std::runtime_error(config.string() + ": cannot be read");
  nlohmann::json text = nlohmann::json::parse(in, nullptr, false);
  if (text.is_discarded()) throw std::runtime_error(config.string() + ": not JSON");
  // On a value that is not an object find gives end(), so a file holding just [1] ends in this
  // same error.
  auto list = text.find("LevelPrefabs");
  if (list == text.end() || !list->is_array() || list->empty())
    throw std::runtime_error(config.string() + ": /LevelPrefabs: expected a list of level templates");
  std::vector<std::string> levels;
  for (size_t i = 0; i < list->size(); ++i) {
    if (!(*list)[i].is_string())
      throw std::runtime_error(config.string() + ": /LevelPrefabs/" + std::to_string(i) +
                               ": expected a path");
    levels.push_back((*list)[i].get<std::string>());
  }
  return levels;
}

std::vector<std::string> PickLevels(const std::vector<std::string>& configured,
                                    const std::vector<std::string>& wanted) {
  if (wanted.empty()) return configured;
  for (const std::string& w : wanted)
    if (std::none_of(configured.begin(), configured.end(),
                     [&](const std::string& l) { return l == w || LevelName(l) == w; }))
      throw std::runtime_error(w + ": not a level of the configuration's LevelPrefabs");
  std::vector<std::string> out;
  // Walking the configured list keeps its order and ignores repeats in wanted: {level3, level1,
  // level3} gives level1, then level3.
  for (const std::string& l : configured)
    if (std::any_of(wanted.begin(), wanted.end(),
                    [&](const std::string& w) { return l == w || LevelName(l) == w; }))
      out.push_back(l);
  return out;
}

std::string LevelName(const std::string& level) { return std::filesystem::path(level).stem().string(); }

}  // namespace app::report
