#include "engine/platform/DeviceInput.h"

#include <cctype>

namespace engine {

void DeviceInput::BeginFrame() {
  pointerWentDown = false;
  pointerWentUp = false;
  keysWentDown.clear();
  keysWentUp.clear();
  resized = false;
}

void DeviceInput::PressKey(std::string_view name, bool repeat) {
  if (name.empty()) return;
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

std::string NormalizeKeyName(std::string_view deviceName) {
  std::string name(deviceName);
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace engine
