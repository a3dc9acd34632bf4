// Playing a challenge: the challenger's vehicle built from its strokes, and the level it stands in.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/drawing/Challenge.h"

namespace engine {
class KeyValueStore;
class TemplateLibrary;
}  // namespace engine

namespace app {

/// Where the challenger's template is held in the template library (in memory, never a file).
inline constexpr const char* ChallengerTemplate = "challenges/challenger.json";

/// Builds the challenger's vehicle as the shipped enemies are made: a host of its own plays the workshop with
/// enemy creation on, lays the strokes through the stroke code, launches, lets the vehicle settle and takes
/// the enemy's template. An engine::AssetError names `file` when the drawing holds more than the gauge
/// allows.
nlohmann::json BuildChallenger(const game::Challenge& challenge, const std::string& assetsDir,
                               const std::string& file);

/// The template at `levelPath` with its enemies taken out and `challengerPath` put at the first one's place
/// and heading. An engine::AssetError names `file` when the level has no enemy.
nlohmann::json ChallengeLevel(const engine::TemplateLibrary& library, const std::string& levelPath,
                              const std::string& challengerPath, const std::string& file);

/// The store a challenge plays on: the progress record held in memory, at the challenge's level, so that a
/// win moves no saved level on; every other entry (the sound settings) is `stored`'s as ever.
std::unique_ptr<engine::KeyValueStore> ChallengeStore(std::unique_ptr<engine::KeyValueStore> stored,
                                                      int levelNumber);

}  // namespace app
