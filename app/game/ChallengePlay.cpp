/*
 * Prepares a fight against a vehicle made from a challenger's strokes. BuildChallenger plays the
 * drawing through in a host of its own and exports the result as JSON, ChallengeLevel swaps a
 * level's enemy for a reference to a template path, and ChallengeStore shields the player's
 * progress during the fight. The three do not call one another: ChallengeLevel only writes the
 * path it is given, and holding the built tree under that path is left to the caller.
 */
#include "app/game/ChallengePlay.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "app/game/GameHost.h"
#include "engine/core/AssetError.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/Config.h"
#include "game/core/Replays.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/EnemyExport.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"

namespace app {

namespace {

using Json = nlohmann::json;

constexpr const char* Workshop = "levels/workshop.json";
// Frames from the made enemy to its export: the shipped enemies are exported that long after theirs, once the
// vehicle has come down onto its wheels.
constexpr int SettleFrames = 41;
// Far more than any launch takes (the settling delay is 3 s): a drawing that never launches is not waited on.
constexpr int MostFrames = 1200;

// Steps are a fixed 1/60 s whatever the real time taken, so SettleFrames is about 0.7 s of game
// time and MostFrames is 20 s.
void Frames(GameHost& host, int n) {
  for (int i = 0; i < n; ++i) host.Frame(1.0f / 60.0f);
}

void Click(GameHost& host, const char* button) {
  ScriptAction a{};
  a.kind = ScriptAction::Kind::Click;
  a.name = button;
  host.Perform(a);
  Frames(host, 1);
}

bool HoldsEnemy(const engine::TemplateLibrary& library, const Json& node, int depth) {
  // One depth counts both template hops and child levels, so templates that refer to each other in
  // a circle end here with false instead of recursing forever.
  if (depth > 64 || !node.is_object()) return false;
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (const Json& c : *it)
      if (c.is_object() && c.value("type", "") == "Enemy") return true;
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    const std::string path = *it;
    // A reference that fails either check is passed over, not reported, and the search goes on
    // with the node's children.
    if (engine::TemplateLibrary::OutsideRoot(path).empty() && library.Exists(path) &&
        HoldsEnemy(library, library.Get(path), depth + 1))
      return true;
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const Json& child : *it)
      if (HoldsEnemy(library, child, depth + 1)) return true;
  return false;
}

// A nested template's own root pose stands where the level leaves its place out.
Json PoseOf(const engine::TemplateLibrary& library, const Json& child, const char* key) {
  if (auto it = child.find(key); it != child.end()) return *it;
  if (auto it = child.find("template"); it != child.end() && it->is_string() && library.Exists(*it))
    if (const Json& root = library.Get(*it); root.contains(key)) return root[key];
  return Json::array({0, 0, 0});
}

// The progress and the best runs are the level's, not the challenge's: both stay in memory (a challenger's
// fight is no best run of the level, and its replay needs the challenger).
class ProgressInMemory : public engine::KeyValueStore {
 public:
  ProgressInMemory(std::unique_ptr<engine::KeyValueStore> stored, std::string record)
      : stored_(std::move(stored)) {
    // Seeding the entry here means the first read of the progress already finds the challenge's
    // level, and the stored record is not consulted.
    held_[std::string(game::SaveSystem::SaveKey)] = std::move(record);
  }
  std::optional<std::string> Get(std::string_view key) override {
    if (!Held(key)) return stored_->Get(key);
    const auto it = held_.find(key);
    // A held key without an entry reads as absent instead of falling through to the store, so best
    // runs saved there stay hidden during a challenge.
    return it == held_.end() ? std::nullopt : it->second;
  }
  void Set(std::string_view key, std::string_view value) override {
    Held(key) ? void(held_[std::string(key)] = std::string(value)) : stored_->Set(key, value);
  }
  void Remove(std::string_view key) override {
    // The entry stays with an empty value, which Get returns just as it would for a missing key.
    Held(key) ? void(held_[std::string(key)].reset()) : stored_->Remove(key);
  }
  bool Has(std::string_view key) override { return Get(key).has_value(); }

 private:
  static bool Held(std::string_view key) {
    return key == game::SaveSystem::SaveKey || key.starts_with(game::Replays::BestKeyPrefix);
  }
  std::unique_ptr<engine::KeyValueStore> stored_;
  std::map<std::string, std::optional<std::string>, std::less<>> held_;
};

}  // namespace

std::unique_ptr<engine::KeyValueStore> ChallengeStore(std::unique_ptr<engine::KeyValueStore> stored,
                                                      int levelNumber) {
  game::SaveData record;
  // Level numbers count from 1 and the index from 0, so level 3 is saved as 2.
  record.LevelIndex = levelNumber - 1;
  return std::make_unique<ProgressInMemory>(std::move(stored), record.ToJson());
}

Json BuildChallenger(const game::Challenge& challenge, const std::string& assetsDir,
                     const std::string& file) {
  HostOptions o;
  o.headless = true;
  o.assetsDir = assetsDir;
  o.level = Workshop;
  o.createEnemy = true;
  o.seed = challenge.seed;
  GameHost host(o);
  host.Boot();
  Frames(host, 4);
  Click(host, "startPlayButton");
  game::InputController* input = game::ServiceLocator::InputController();
  if (!input || input->GamePhase() != game::GamePhase::Prepare)
    throw std::runtime_error(std::string(Workshop) + ": the drawing phase did not open");
  input->LayDrawing(challenge.strokes);
  // A full gauge spawns this many times; each spawn may bring a midpoint sphere, and each stroke its first.
  const game::Config& config = *game::ServiceLocator::Config();
  const auto spawns = size_t(std::ceil(config.MaxSliderValue / config.LineResolution));
  // With a slider maximum of 10 and a resolution of 0.3, for example, spawns is ceil(33.3) = 34,
  // and two strokes allow 2 * (34 + 2) = 72 spheres. The check comes before the launch, so an
  // oversized drawing is refused without being simulated.
  const size_t most = 2 * (spawns + challenge.strokes.size());
  const size_t spheres = host.scene().FindAll<game::SphereConnector>().size();
  if (spheres > most)
    throw engine::AssetError(file, "/strokes",
                             "the drawing lays " + std::to_string(spheres) +
                                 " spheres, more than the gauge allows (" + std::to_string(most) + ")");
  Frames(host, 2);
  Click(host, "startGameButton");
  // The loop ends on success or when the frames run out, so the result is tested again below
  // before it is dereferenced.
  for (int f = 0; f < MostFrames && !input->CreatedEnemy(); ++f) Frames(host, 1);
  if (!input->CreatedEnemy()) throw engine::AssetError(file, "/strokes", "the drawing makes no vehicle");
  Frames(host, SettleFrames);
  // The round trip through text leaves a tree that holds nothing of the host, so it can be
  // returned after the shutdown.
  Json tree = Json::parse(game::EnemyExport::Tree(*input->CreatedEnemy(), file).dump());
  host.Shutdown();
  return tree;
}

Json ChallengeLevel(const engine::TemplateLibrary& library, const std::string& levelPath,
                    const std::string& challengerPath, const std::string& file) {
  Json level = library.Get(levelPath);
  // On a level without children this adds a null entry to the local copy, which the array test
  // then rejects.
  Json& children = level["children"];
  if (!children.is_array())
    throw engine::AssetError(file, "/level/path", levelPath + " has no enemy to stand in for");
  Json kept = Json::array();
  std::optional<Json> placed;
  // Order is kept, and a child is replaced or dropped whole even when its enemy sits deep inside:
  // ground, enemy A, tree, enemy B becomes ground, Challenger, tree.
  for (Json& child : children) {
    if (!HoldsEnemy(library, child, 0)) {
      kept.push_back(std::move(child));
      continue;
    }
    if (placed) continue;
    // The pose is written out even when the level left it to the old template, because that
    // template is no longer referenced and its root pose would be lost.
    placed = Json{{"template", challengerPath},
                  {"name", "Challenger"},
                  {"position", PoseOf(library, child, "position")},
                  {"rotation", PoseOf(library, child, "rotation")}};
    kept.push_back(*placed);
  }
  if (!placed) throw engine::AssetError(file, "/level/path", levelPath + " has no enemy to stand in for");
  // children refers into level, so this assignment is what changes the returned tree; the old
  // array holds moved-from elements by now.
  children = std::move(kept);
  return level;
}

}  // namespace app
