// The developer console (--dev, F1): the developer commands by category, the configuration under its editing
// headings (edited through the live tuning, saved to its file), the last reload of changed files, and the
// physics figures. An ImGui panel; the ImGui layer around it belongs to the windowed loop.
#pragma once

#include <string>
#include <vector>

namespace engine {
class DevCommands;
class Scene;
}  // namespace engine
namespace game {
class Config;
}

namespace app {

class LiveTuning;

/// Owned by the windowed loop, which calls Draw between ImGuiLayer::NewFrame and Render while the console is
/// shown. A button press does not run its command at once, in the middle of the overlay's frame: it is
/// queued, and the loop runs TakeRequests() before the game's next frame, where a script's console action
/// runs too.
class DevConsole {
 public:
  /// `commands` must outlive the console; `config` may be null (no configuration section); with `tuning` the
  /// configuration is edited there; with `scene` the physics panel shows its figures.
  DevConsole(engine::DevCommands& commands, game::Config* config, LiveTuning* tuning = nullptr,
             engine::Scene* scene = nullptr)
      : commands_(commands), config_(config), tuning_(tuning), scene_(scene) {}

  /// Draws the panel. `open` is cleared when its close box is clicked.
  void Draw(bool& open);
  /// The commands pressed since the last call, in press order.
  std::vector<std::string> TakeRequests();

 private:
  void DrawConfiguration();
  void DrawPhysics();

  engine::DevCommands& commands_;
  game::Config* config_;
  LiveTuning* tuning_;
  engine::Scene* scene_;
  std::string editMessage_;  // the last refused edit or failed save, or what the save did
  bool editFailed_ = false;
  std::vector<std::string> requests_;
  std::string lastRun_;
};

}  // namespace app
