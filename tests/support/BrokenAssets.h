// Asset files that load but would stop or soft-lock the game in play, each one text edit of the shipped
// assets and the error that must name it. Boot refuses them and a reload must too, so both tests share them.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace scenario {

struct BrokenAsset {
  std::string file, from, to;  // in `file` (relative to the assets), the first `from` becomes `to`
  std::string says;            // part of the error
};

/// Paths outside the assets folder are written as "{OUTSIDE}": the folder that holds the assets folder, where
/// PlantOutside puts well-formed files, so a path that got through would be read and would load.
inline std::vector<BrokenAsset> BrokenAssets() {
  return {
      // Templates that the scene and the levels name, met only at the first stroke or at Go!.
      {"templates/wheel.json", R"("mass": 1.0)", R"("mass": -1.0)",
       "templates/wheel.json: /components/0/mass: mass must be a positive number"},
      {"templates/sphere.json", R"("radius": 0.32)", R"("radius": "big")",
       "templates/sphere.json: /components/1/radius: expected a number"},
      {"templates/wheel.json", "\"SteerAxis\": [\n    0,\n    1,\n    0\n   ]", R"("SteerAxis": [0, 0, 0])",
       "templates/wheel.json: /components/2/SteerAxis: SteerAxis must not be zero"},
      {"templates/wheel.json", "\"AxleAxis\": [\n    1,\n    0,\n    0\n   ]", R"("AxleAxis": [0, 0, 0])",
       "templates/wheel.json: /components/2/AxleAxis: AxleAxis must not be zero"},
      {"templates/line.json", R"("width": 0.12)", R"("width": true)",
       "templates/line.json: /components/0/width: expected a number"},
      {"templates/line.json", R"("_sphereConnector": "templates/sphere.json")", R"("_sphereConnector": null)",
       "templates/line.json: /components/1/_sphereConnector: _sphereConnector is required"},
      // Joint limits the wrong way round: every drawn joint takes them.
      {"config.json", "\"MinLimit\": -20,\n    \"MaxLimit\": 500",
       "\"MinLimit\": 100,\n    \"MaxLimit\": -100",
       "config.json: /Настройки джоинтов/MinLimit: MinLimit must not be above MaxLimit"},
      // Values the loader took and the physics world refused in the launch or the fight.
      {"enemies/enemy1.json", R"("connectedBody": "@Enemy",)", R"("connectedBody": "@Connector0",)",
       "enemies/enemy1.json: /children/5/components/5/connectedBody: a joint cannot join its own body"},
      {"levels/level1.json", "\"name\": \"Enemy1\",\n   \"position\": [\n    0,\n    0,\n    10\n   ]",
       R"("name": "Enemy1", "position": [0, 0, 3e38])",
       "levels/level1.json: /children/2/position: the object would stand at [0, 0, 3e+38]"},
      {"enemies/enemy1.json", R"("mass": 2.0)", R"("mass": 1e30)",
       "enemies/enemy1.json: /children/0/components/0/mass: mass must be a positive number of at most"},
      // Buttons that are the only way on.
      {"scene.json", R"("_nextLevelButton": "@Canvas/CompletePopup/NextLevel")",
       R"("_nextLevelButton": null)",
       "scene.json: /children/2/components/0/_nextLevelButton: a reference is required"},
      {"scene.json",
       "\"_mediator\": \"@UI\",\n     \"_pauseButton\": \"@Canvas/PauseButton\",\n     \"_unPauseButton\": "
       "\"@Canvas/PausePanel/UnPauseButton\"",
       "\"_mediator\": \"@UI\",\n     \"_pauseButton\": \"@Canvas/PauseButton\",\n     \"_unPauseButton\": "
       "null",
       "scene.json: /children/2/components/1/_unPauseButton: a reference is required"},
      // Paths that leave the assets folder, each to a file there that would load.
      {"config.json", R"("levels/level2.json")", R"("../level2.json")",
       R"(config.json: /LevelPrefabs/1: "../level2.json": a path with ".." leaves the assets folder)"},
      {"levels/level1.json", R"("template": "templates/arena.json")", R"("template": "{OUTSIDE}/arena.json")",
       R"(levels/level1.json: /children/1/template: "{OUTSIDE}/arena.json": an absolute path leaves the assets folder)"},
      {"config.json", R"("AudioClip": "sounds/music.wav")", R"("AudioClip": "{OUTSIDE}/music.wav")",
       R"(config.json: /Создание врага/AudioAssets/Audio1/AudioClip: "{OUTSIDE}/music.wav": an absolute path leaves the assets folder)"},
      {"levels/level1.json", R"("EnemyIcon": "sprites/level1-enemy.png")",
       R"("EnemyIcon": "sprites/../../level1-enemy.png")",
       R"(levels/level1.json: /components/0/EnemyIcon: "sprites/../../level1-enemy.png": a path with "..")"},
  };
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// Copies of shipped files beside the assets folder `assets`, where the cases' outside paths point.
inline void PlantOutside(const std::filesystem::path& assets) {
  const std::filesystem::path outside = assets.parent_path();
  for (const char* f :
       {"levels/level2.json", "templates/arena.json", "sounds/music.wav", "sprites/level1-enemy.png"})
    std::filesystem::copy_file(assets / f, outside / std::filesystem::path(f).filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

/// The case's file text with its edit made, "{OUTSIDE}" standing for the folder beside the assets.
inline std::string BrokenText(const BrokenAsset& c, const std::filesystem::path& assets) {
  std::ifstream in(assets / c.file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const size_t at = text.find(c.from);
  if (at == std::string::npos) return {};
  text.replace(at, c.from.size(), Replaced(c.to, "{OUTSIDE}", assets.parent_path().string()));
  return text;
}

}  // namespace scenario
