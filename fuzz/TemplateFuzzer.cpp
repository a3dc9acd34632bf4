// The template and level loader in the booted game. An input whose root carries a LevelPrefab is a level;
// any other template is played as a child of a shipped level, the way levels include enemies and hazards.
// Either passes the boot's level check or is refused with an AssetError; a level that passed is then played
// as the game plays one: started, the drawing phase opened, launched, a few frames run, and torn down.
#include <fstream>
#include <string>

#include "engine/core/AssetError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "fuzz/BootedGame.h"
#include "fuzz/JsonMutator.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace {

using nlohmann::json;

bool IsLevel(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  auto comps = j.find("components");
  if (comps == j.end() || !comps->is_array()) return false;
  for (const json& c : *comps)
    if (c.is_object() && c.value("type", json()) == "LevelPrefab") return true;
  return false;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void Frames(fuzz::BootedGame& g, int n) {
  for (int i = 0; i < n; ++i) g.host->Frame(1.0f / 60.0f);
}

void Click(fuzz::BootedGame& g, const char* button) {
  app::ScriptAction a{};
  a.kind = app::ScriptAction::Kind::Click;
  a.name = button;
  g.host->Perform(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BootedGame& g = fuzz::Game();
  engine::Scene& scene = g.host->scene();
  std::string text(reinterpret_cast<const char*>(data), size);
  Write(g.assets / "input.json", text);
  std::string level = "input.json";
  if (!IsLevel(text)) {
    static const std::string wrapper = [&] {
      std::ifstream in(g.assets / "levels" / "level1.json");
      json j = json::parse(in);
      j["children"].push_back({{"template", "input.json"}});
      return j.dump();
    }();
    Write(g.assets / "wrapper.json", wrapper);
    level = "wrapper.json";
  }
  g.FreshLibrary();
  try {
    game::LevelCreator::CheckLevel(scene, {level});
  } catch (const engine::AssetError&) {
    return 0;
  }
  game::ServiceLocator::Config()->LevelPrefabs = {engine::TemplateRef{level}};
  game::ServiceLocator::SaveSystem()->GetSaveData().LevelIndex = 0;
  g.StartLevel();
  Frames(g, 2);
  Click(g, "startPlayButton");
  Frames(g, 2);
  Click(g, "startGameButton");
  Frames(g, 4);
  if (game::LevelPrefab* built = game::ServiceLocator::LevelCreator()->CurrentLevel())
    scene.DestroyImmediate(&built->gameObject());
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words = [] {
    fuzz::Game();  // registers the component types
    fuzz::Vocabulary v;
    v.strings = engine::ComponentRegistry::Names();
    for (const char* dir : {"templates", "enemies", "levels"})
      for (const auto& entry :
           std::filesystem::directory_iterator(std::filesystem::path(INKDERBY_ASSETS) / dir))
        v.strings.push_back(std::string(dir) + "/" + entry.path().filename().string());
    v.strings.push_back("input.json");
    return v;
  }();
  return fuzz::MutateJson(data, size, maxSize, seed, words);
}
