// Plays scripted levels headless in-process and keeps the event log for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/GameHost.h"
#include "tests/support/ScratchDir.h"

namespace scenario {

using Json = nlohmann::json;
using Events = std::vector<Json>;

/// Every component of type T in the scene, inactive objects included.
template <class T>
std::vector<T*> AllOf(engine::Scene& scene) {
  std::vector<T*> out;
  for (const auto& r : scene.roots())
    if (r->IsAlive()) r->GetComponentsInChildren(out, true);
  return out;
}

/// The levels of the shipped configuration's `LevelPrefabs`, in play order (empty if the file cannot be
/// read).
inline std::vector<std::string> ConfiguredLevels() {
  std::ifstream file(std::string(INKDERBY_ASSETS) + "/config.json");
  Json config = Json::parse(file, nullptr, false);
  std::vector<std::string> levels;
  if (config.is_object() && config["LevelPrefabs"].is_array())
    for (const auto& entry : config["LevelPrefabs"])
      if (entry.is_string()) levels.push_back(entry);
  return levels;
}

/// The value of `key` in an event line, null when the line has none: a check of it then fails, where indexing
/// a const line by a missing key would abort the whole test binary.
inline Json Field(const Json& line, const std::string& key) {
  auto it = line.find(key);
  return it == line.end() ? Json() : *it;
}

/// The frame of the first `type` line whose `key` is `value`, or -1.
inline long FrameOf(const Events& events, const std::string& type, const std::string& key,
                    const std::string& value) {
  for (const auto& e : events)
    if (e["type"] == type && e.contains(key) && e[key] == value) return e["frame"];
  return -1;
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_ / "data"); }

  std::string DataDir() const { return (dir_ / "data").string(); }
  /// Plays on a fresh copy of the shipped assets in the test's folder, for tests that write into them.
  std::filesystem::path CopyAssets() {
    std::filesystem::path copy = dir_ / "assets";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(INKDERBY_ASSETS, copy, std::filesystem::copy_options::recursive);
    assets_ = copy.string();
    return copy;
  }

  /// Plays the workshop arena (body, spawners, walls, no enemy) with `extra` objects added, through --level.
  void UseWorkshopWith(const std::vector<Json>& extra) {
    std::ifstream in(std::filesystem::path(INKDERBY_ASSETS) / "levels" / "workshop.json");
    Json level = Json::parse(in);
    for (const auto& o : extra) level["children"].push_back(o);
    std::filesystem::path file = dir_ / "fixture-level.json";
    std::ofstream(file) << level.dump(1);
    level_ = file.string();
  }
  /// Plays `frames` frames of the script (JSON lines). `each` runs after every frame with the live host and
  /// may return true to end the run early.
  Events Run(const std::string& script, long frames, bool dev = false,
             const std::function<void(app::GameHost&)>& each = {}, uint32_t seed = 1) {
    return RunUntil(
        script, frames, dev,
        [&](app::GameHost& h, const Events&) {
          if (each) each(h);
          return false;
        },
        seed);
  }
  /// As Run, with `each` also seeing the log so far; the run ends after the frame on which it returns true.
  Events RunUntil(const std::string& script, long frames, bool dev,
                  const std::function<bool(app::GameHost&, const Events&)>& each, uint32_t seed = 1) {
    app::HostOptions o;
    o.level = level_;
    o.createEnemy = createEnemy_;
    o.challenge = challenge_;
    if (!assets_.empty()) o.assetsDir = assets_;
    o.headless = true;
    o.dataDir = dataDir_.empty() ? DataDir() : dataDir_;
    if (o.assetsDir.empty()) o.assetsDir = INKDERBY_ASSETS;
    o.dev = dev;
    o.seed = seed;
    if (!script.empty()) {
      o.script = (dir_ / ("script" + std::to_string(runs_++) + ".jsonl")).string();
      std::ofstream(o.script) << script;
    }
    Events events;
    app::GameHost host(o);
    host.AddEventSink(
        [&events](const engine::EventLog::Line& l) { events.push_back(Json::parse(l.dump())); });
    host.Boot();
    for (long f = 0; f < frames && !host.QuitRequested(); ++f) {
      host.Frame(1.0f / 60.0f);
      if (each && each(host, events)) break;
    }
    host.Shutdown();
    return events;
  }

 public:
  static Events Of(const Events& all, const std::string& type) {
    Events out;
    for (const auto& e : all)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  /// The lifecycle events raised, in order.
  static std::vector<std::string> Raised(const Events& all) {
    std::vector<std::string> out;
    for (const auto& e : Of(all, "event")) out.push_back(e["name"]);
    return out;
  }
  static const Json* First(const Events& all, const std::string& type) {
    for (const auto& e : all)
      if (e["type"] == type) return &e;
    return nullptr;
  }

 protected:
  ScratchDir dir_;  // the test's own: its data folder, scripts and files
  int runs_ = 0;
  std::string level_;         // --level: the template to play instead of the configured list
  bool createEnemy_ = false;  // --create-enemy
  std::string challenge_;     // --challenge
  std::string assets_;        // --assets (default: the shipped assets)
  std::string dataDir_;       // --data-dir (default: DataDir())
};

}  // namespace scenario
