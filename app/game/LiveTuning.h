// Live tuning with --dev: the configuration editor, and the reload of changed asset files. Owned by the host;
// the developer console and tests reach it through GameHost::tuning().
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game/ConfigEditor.h"

namespace engine {
class Scene;
class TemplateLibrary;
}  // namespace engine

namespace app {

class LiveTuning {
 public:
  /// `configPath`: the configuration file relative to the assets folder. `overrides`: what the command line
  /// put over the file (a level of its own, enemy authoring), put over every reloaded copy too.
  LiveTuning(engine::Scene& scene, engine::TemplateLibrary& library, game::Config& live,
             std::string configPath, std::function<void(game::Config&)> overrides);
  ~LiveTuning();
  LiveTuning(const LiveTuning&) = delete;
  LiveTuning& operator=(const LiveTuning&) = delete;

  ConfigEditor& editor() { return editor_; }
  const std::string& configPath() const { return configPath_; }

  /// Compares the asset files with the last look. When any changed, reads them again the way boot does (the
  /// configuration, then every level it names) and rebuilds the current level as a restart does. A file that
  /// does not load leaves the running level and the record as they were; its error (file and field) is kept
  /// in lastReport() and logged as a "reload" line. Call between frames. Returns whether anything changed.
  bool Poll();
  /// Runs `write`, the game's own write of the asset file `relative` (the editor's save, an enemy export):
  /// it is not a change for Poll, which rebuilt the level and threw away what was just drawn. A change by
  /// another hand that Poll has not seen yet stays one. The next build reads the new file.
  void OwnWrite(const std::string& relative, const std::function<void()>& write);
  /// From now on Poll reloads nothing, saying `why` in its report instead (a recorded session: its replay
  /// would play the old files).
  void RefuseReloads(std::string why) { refusal_ = std::move(why); }
  const std::string& lastReport() const { return lastReport_; }
  bool lastFailed() const { return lastFailed_; }
  /// How many reloads were reported so far (a console shows a new report once).
  long reports() const { return reports_; }

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;
  void Reload();
  void Restart();
  void Report(const std::vector<std::string>& files, const std::string& error);

  engine::Scene& scene_;
  engine::TemplateLibrary& library_;
  game::Config& live_;
  std::string configPath_;
  std::function<void(game::Config&)> overrides_;
  ConfigEditor editor_;
  std::map<std::string, Stamp> seen_;
  std::set<std::string> unapplied_;  // changed since the last reload that went through
  long reports_ = 0;
  std::string lastReport_;
  bool lastFailed_ = false;
  std::string refusal_;
};

}  // namespace app
