// What the devices did this frame, in engine terms: one primary pointer (left mouse button or first finger),
// keys by name, and window requests. Filled by Window::PollEvents; read by the input layer.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// A plain record owned by the host loop and passed to Window::PollEvents once per frame. Held states carry
/// over between frames; the "went" edges describe only the frame just polled (a press and release inside one
/// frame sets both edges and leaves the button not held).
struct DeviceInput {
  /// Pointer position in drawable pixels, origin at the bottom left, y up. Follows the mouse while no finger
  /// holds the pointer, and the owning finger while one does.
  Vec2 pointer;
  bool pointerHeld = false;
  bool pointerWentDown = false;
  bool pointerWentUp = false;

  /// Key names as NormalizeKeyName gives them: "W", "L", "Escape", "F1", "Space", "Left Shift", ...
  std::set<std::string, std::less<>> keysHeld;
  std::set<std::string, std::less<>> keysWentDown;
  std::set<std::string, std::less<>> keysWentUp;

  /// The game controller's left stick, right and up positive, each -1..1, zero inside the dead zone. Its
  /// buttons are keys named "Pad A", "Pad B", "Pad X", "Pad Y", "Pad Start", "Pad Back", "Pad Up", ...
  Vec2 stick;

  /// Set when the window was asked to close; stays set.
  bool quitRequested = false;
  /// Whether the window has the player's attention: false from the moment it loses the focus, is hidden or
  /// minimised (a phone's browser tab switched away) until it has it again.
  bool focused = true;
  /// The focus was lost during this frame, even if it is back already (a tab hidden and shown again between
  /// two frames: a hidden tab gets none).
  bool focusLost = false;
  /// The drawable size changed this frame (by an event, or found changed with none: a fullscreen switch
  /// without a window manager sends none); `width` and `height` always hold the current drawable size in
  /// pixels.
  bool resized = false;
  int width = 0;
  int height = 0;

  bool KeyHeld(std::string_view name) const { return keysHeld.find(name) != keysHeld.end(); }
  bool KeyWentDown(std::string_view name) const { return keysWentDown.find(name) != keysWentDown.end(); }
  bool KeyWentUp(std::string_view name) const { return keysWentUp.find(name) != keysWentUp.end(); }

  /// Clears this frame's edges; called by PollEvents before it reads the new events.
  void BeginFrame();
  /// Records a key press (`repeat` presses from key auto-repeat keep it held but are not new edges).
  void PressKey(std::string_view name, bool repeat);
  void ReleaseKey(std::string_view name);
};

/// A game controller button as SDL names it ("a", "start", "dpup") to its key name ("Pad A", "Pad Start",
/// "Pad Up").
std::string PadKeyName(std::string_view controllerButton);
/// A stick's raw axes (-32768..32767, y down) to a direction: y up, each component -1..1, zero within a
/// round dead zone of a fifth of the travel (a resting stick is never quite centred), then rising from zero
/// at its edge so that small tilts still steer gently.
Vec2 StickFromAxes(int rawX, int rawY);

/// Turns a device key name into the engine's: single characters upper-cased ("w" -> "W"), other names
/// unchanged ("Escape", "F1", "Space"). Empty names stay empty (keys the device cannot name are ignored).
std::string NormalizeKeyName(std::string_view deviceName);

}  // namespace engine
