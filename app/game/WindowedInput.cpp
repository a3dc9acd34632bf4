#include "app/game/WindowedInput.h"

namespace app {
namespace {

// A longer backlog only builds up under a flood of taps faster than the frame rate; dropping whole
// press-release pairs from its front keeps the latest taps and the alternation of states.
constexpr std::size_t MaxQueued = 8;

}  // namespace

bool WindowedInput::Advance(Button& b, bool held, bool wentDown, bool wentUp, bool accept) {
  bool last = b.queued.empty() ? b.gameHeld : b.queued.back();
  if (accept) {
    // Replay the frame's edges in the order they can have happened, from the device's last state.
    bool cur = b.deviceHeld;
    auto to = [&](bool state) {
      if (state == cur) return;
      cur = state;
      if (state != last) b.queued.push_back(state), last = state;
    };
    if (cur) {
      if (wentUp) to(false);
      if (wentDown) to(true);
    } else {
      if (wentDown) to(true);
      if (wentUp) to(false);
    }
    to(held);
  } else if (last && !held) {
    b.queued.push_back(false);
  }
  b.deviceHeld = held;
  while (b.queued.size() > MaxQueued) b.queued.erase(b.queued.begin(), b.queued.begin() + 2);
  if (!b.queued.empty()) {
    b.gameHeld = b.queued.front();
    b.queued.pop_front();
  }
  return b.gameHeld;
}

void WindowedInput::Next(const engine::DeviceInput& device, bool pointerToGame, bool keysToGame) {
  pointerHeld_ = Advance(pointerButton_, device.pointerHeld, device.pointerWentDown, device.pointerWentUp,
                         pointerToGame);
  pointer_ = device.pointer;

  for (const auto* names : {&device.keysWentDown, &device.keysWentUp, &device.keysHeld})
    for (const std::string& name : *names)
      if (keys_.find(name) == keys_.end()) keys_.emplace(name, Button{});
  keyChanges_.clear();
  for (auto& [name, key] : keys_) {
    bool before = key.gameHeld;
    bool now =
        Advance(key, device.KeyHeld(name), device.KeyWentDown(name), device.KeyWentUp(name), keysToGame);
    if (now != before) keyChanges_.emplace_back(name, now);
  }
}

}  // namespace app
