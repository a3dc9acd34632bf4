// The phases of a level (held by the input controller) and the marker of what drives a vehicle.
#pragma once

#include <string_view>

namespace game {

enum class GamePhase { Prepare = 0, Playing = 1, Complete = 2, None = 3 };

inline constexpr std::string_view GamePhaseNames[] = {"Prepare", "Playing", "Complete", "None"};
inline std::string_view ToString(GamePhase p) { return GamePhaseNames[int(p)]; }

/// Marker of what drives a vehicle's wheels (the player's input controller, an enemy driver).
class IWheelController {
 public:
  virtual ~IWheelController() = default;
};

}  // namespace game
