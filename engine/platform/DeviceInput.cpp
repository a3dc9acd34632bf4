/*
 * Keeps the record of held keys and their press and release edges, and turns raw button, key and
 * stick values into the names and directions it holds. Clearing a frame's edges leaves held keys
 * alone.
 */
#include "engine/platform/DeviceInput.h"

#include <algorithm>
#include <cctype>

namespace engine {

void DeviceInput::BeginFrame() {
  pointerWentDown = false;
  pointerWentUp = false;
  keysWentDown.clear();
  keysWentUp.clear();
  resized = false;
  focusLost = false;
}

void DeviceInput::PressKey(std::string_view name, bool repeat) {
  if (name.empty()) return;
  // Read before the insert below, which would make every press look already held.
  bool wasHeld = KeyHeld(name);
  keysHeld.emplace(name);
  if (!repeat && !wasHeld) keysWentDown.emplace(name);
}

void DeviceInput::ReleaseKey(std::string_view name) {
  if (name.empty()) return;
  auto it = keysHeld.find(name);
  if (it == keysHeld.end()) return;  // a release whose press we never saw (focus came back mid-press)
  keysHeld.erase(it);
  keysWentUp.emplace(name);
}

std::string PadKeyName(std::string_view controllerButton) {
  std::string name(controllerButton);
  if (name.rfind("dp", 0) == 0) name.erase(0, 2);  // the pad's cross reads as arrows
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "Pad " + name;
}

Vec2 StickFromAxes(int rawX, int rawY) {
  constexpr float DeadZone = 0.2f;
  // -32768 / 32767 falls just past -1, hence the clamp.
  Vec2 v{std::clamp(float(rawX) / 32767.0f, -1.0f, 1.0f), std::clamp(-float(rawY) / 32767.0f, -1.0f, 1.0f)};
  float length = v.Length();
  if (length <= DeadZone) return {};
  // A length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5; a corner push longer than 1 is capped at 1.
  float scaled = std::min(1.0f, (length - DeadZone) / (1.0f - DeadZone));
  v = v * (scaled / length);
  return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

std::string NormalizeKeyName(std::string_view deviceName) {
  std::string name(deviceName);
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace engine
