// When a vehicle can no longer fight: the one rule the player's vehicle and every enemy are judged by, each
// physics step of play. A vehicle that stays out for OutWatch::Seconds without a break is out of the fight.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MainPart;
class WheelConnectedPart;

/// What the rule reads of a vehicle in one step.
struct Posture {
  /// The body's up direction.
  engine::Vec3 bodyUp{0, 1, 0};
  /// Whether a wheel its driver steers and drives (a front wheel) touches the ground: without one the vehicle
  /// cannot move itself.
  bool drivenWheelDown = true;
  /// Whether such a wheel is still joined to the body through the frame: torn from them, the body and its
  /// lance stay where they lie while the wheels drive off.
  bool bodyOnWheels = true;
  /// The core's height above the ground straight below it; none without a core or with no ground below
  /// (flying, or over lava), which is never "down".
  std::optional<float> coreHeight;
};

/// Why a posture means the vehicle cannot fight, most telling first: "back", "side", "core" (the core at
/// ground height), "torn" (the body no longer joined to a driven wheel: propped up on debris, say) or
/// "wheels" (no driven wheel on the ground). Empty while it can.
std::string_view OutReason(const Posture& posture);

/// Times a vehicle's posture. Step is called each physics step of play; any step that can fight starts over.
class OutWatch {
 public:
  static constexpr float Seconds = 3;
  /// The body's up below these heights: tipped past 60 degrees it lies on its side, past 135 on its back (a
  /// vehicle laid on its side comes to rest leaning some 125 degrees over its lance and core).
  static constexpr float SideUp = 0.5f, BackUp = -0.7f;
  /// A core centre nearer the ground than this is down: riding on its wheels it stands about 1.6 above it,
  /// pitched hard against a foe still about 1.0; a body fallen upright from its frame holds it 0.7 above.
  static constexpr float CoreDownHeight = 0.8f;

  /// The reason, on the step that completes Seconds out without a break; empty on every other step.
  std::string_view Step(const Posture& posture, float seconds);
  void Reset() { _held = 0; }
  float HeldSeconds() const { return _held; }

 private:
  float _held = 0;
};

/// Reads a vehicle's posture: its body, the wheels its driver drives (the front ones among them) and its
/// core.
Posture ReadPosture(const engine::Transform& body, const std::vector<engine::Ref<WheelConnectedPart>>& wheels,
                    const MainPart* core);

/// A vehicle goes out: logs {"type":"out","vehicle":...,"by":why} and shows its core dead (burst, dark).
void NoteOut(const engine::GameObject& body, MainPart* core, std::string_view why);

}  // namespace game
