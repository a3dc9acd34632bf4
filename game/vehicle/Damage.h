// The two kinds of damage, shared by weapons and lava: a sphere broken out of its vehicle, a core killed.
// Both are logged, so a fight can be read afterwards from the event log.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class SphereConnector;
class MainPart;

/// Starts the sphere's removal routine (owned by the sphere, so it stops if the sphere goes first) and logs
/// {"type":"broken","what":"sphere","by":...,"vehicle":...}. A sphere already breaking is left alone: two
/// hazards touching it in one step must not break it twice.
void BreakSphere(SphereConnector& sphere, std::string_view by);

/// Logs a sphere taken out of play by `by` ({"type":"broken",...}) and notes damage to the player's vehicle.
void NoteBreak(const engine::GameObject& sphere, std::string_view by);

/// Raises the core's OnDie (if anyone listens) and logs {"type":"killed","what":"core","by":...}.
void KillCore(MainPart& core, std::string_view by);

/// Shows the core dead (its burst, then dark) and records `by` as its death cause, without raising OnDie:
/// KillCore's look, also for a vehicle that is out of the fight.
void ShowCoreDeath(MainPart& core, std::string_view by);

/// Whose part an object is: "player", the enemy vehicle's object name, or "loose" for debris.
std::string VehicleOf(const engine::GameObject& part);

}  // namespace game
