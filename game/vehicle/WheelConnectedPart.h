// A wheel: settles as a trigger, turns solid, reports ground contact, and leaves the player's list unheld.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Task.h"
#include "game/vehicle/ConnectedPart.h"

namespace game {

class WheelConnectedPart : public ConnectedPart {
 public:
  static constexpr int Ground = 7;
  bool IsFrontWheel = false;

  bool IsGrounded() const { return _isGrounded; }
  /// Raises OnLoseConnections when no holding joint is left.
  void RemoveHolder();
  /// Takes an unheld wheel out of the player's wheel list; the last one fails the level in play.
  void RemoveWheel();
  /// How both drivers turn and drive a grounded front wheel each step: the yaw grows by `turnDegrees`, the
  /// rotation is set level (no pitch, no roll), and the velocity becomes the new forward times `speed`.
  void Drive(float turnDegrees, float speed);
  /// One driving step of a vehicle's wheel list (the player's and every enemy's): Drive each grounded front
  /// wheel; returns the mean position of the wheels that still exist, or nullopt when none does.
  static std::optional<engine::Vec3> DriveFrontWheels(const std::vector<engine::Ref<WheelConnectedPart>>& wheels,
                                                      float turnDegrees, float speed);

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnCollisionBegin(const engine::Collision& c) override;
  void OnCollisionEnd(const engine::Collision& c) override;

 private:
  engine::Task Settle();
  bool _isGrounded = false;
  int _groundContacts = 0;
};

/// Marks the visible wheel model; no behaviour.
class Wheel : public engine::Component {};

}  // namespace game
