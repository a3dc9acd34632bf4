// Turns the window's per-frame device record into the pointer and key states the game sees, one change per
// frame, so a tap that begins and ends between two frames still reaches the game.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/DeviceInput.h"

namespace app {

/// Owned by the windowed loop. The game reads held states once per frame, so a press and its release that
/// arrive in the same frame would cancel out: such a tap is spread over two frames (pressed in this one,
/// released in the next). Every later change waits its turn the same way, so none is lost and the order is
/// kept.
class WindowedInput {
 public:
  /// Called once per frame after Window::PollEvents. `pointerToGame` false (the developer console has the
  /// mouse) holds back new presses; a press already given to the game is still released. `keysToGame` false
  /// holds back new key presses likewise.
  void Next(const engine::DeviceInput& device, bool pointerToGame = true, bool keysToGame = true);

  /// The pointer the game sees this frame (pixels, origin at the bottom left).
  engine::Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerHeld_; }
  /// The keys whose held state changes this frame, each with its new state, in name order.
  const std::vector<std::pair<std::string, bool>>& keyChanges() const { return keyChanges_; }

 private:
  // Per button: the device's last held state and the states still to hand to the game, oldest first.
  struct Button {
    bool deviceHeld = false;
    bool gameHeld = false;
    std::deque<bool> queued;
  };
  // Queues what the device did to `b` this frame; returns the state the game sees now.
  static bool Advance(Button& b, bool held, bool wentDown, bool wentUp, bool accept);

  Button pointerButton_;
  engine::Vec2 pointer_{};
  bool pointerHeld_ = false;
  std::map<std::string, Button, std::less<>> keys_;
  std::vector<std::pair<std::string, bool>> keyChanges_;
};

}  // namespace app
