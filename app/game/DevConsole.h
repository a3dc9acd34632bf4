// The developer console (--dev, F1): the developer commands by category, and the configuration read-only
// under its editing headings. An ImGui panel; the ImGui layer around it belongs to the windowed loop.
#pragma once

#include <string>
#include <vector>

namespace engine {
class DevCommands;
}
namespace game {
class Config;
}

namespace app {

/// Owned by the windowed loop, which calls Draw between ImGuiLayer::NewFrame and Render while the console is
/// shown. A button press does not run its command at once, in the middle of the overlay's frame: it is
/// queued, and the loop runs TakeRequests() before the game's next frame, where a script's console action
/// runs too.
class DevConsole {
 public:
  /// `commands` must outlive the console; `config` may be null (no configuration section).
  DevConsole(engine::DevCommands& commands, game::Config* config) : commands_(commands), config_(config) {}

  /// Draws the panel. `open` is cleared when its close box is clicked.
  void Draw(bool& open);
  /// The commands pressed since the last call, in press order.
  std::vector<std::string> TakeRequests();

 private:
  engine::DevCommands& commands_;
  game::Config* config_;
  std::vector<std::string> requests_;
  std::string lastRun_;
};

}  // namespace app
