// A wheel: settles as a trigger, turns solid, reports ground contact, and leaves the player's list unheld.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Task.h"
#include "game/vehicle/ConnectedPart.h"

namespace engine {
class HingeJoint;
}

namespace game {

class WheelConnectedPart : public ConnectedPart {
 public:
  static constexpr int Ground = 7;
  bool IsFrontWheel = false;
  /// How the wheel sits on the joints that hold it: they pivot about its centre and leave one axis free,
  /// given in world space when each joint is made. A front wheel swivels about SteerAxis (upright) and is
  /// turned by its driver; any other wheel rolls about AxleAxis (across the vehicle). Neither axis is sprung.
  engine::Vec3 SteerAxis{0, 1, 0};
  engine::Vec3 AxleAxis{1, 0, 0};
  /// The most a front wheel steers away from its vehicle's heading, in degrees.
  float SteerLock = 50;
  /// How fast the steering returns to straight, in seconds (the time constant of its spring-back). The wheel
  /// template sets its own; exported enemies' wheels, written before this field, keep this default.
  float SteerReturnTime = 0.25f;

  bool IsGrounded() const { return _isGrounded; }
  /// Raises OnLoseConnections when no holding joint is left.
  void RemoveHolder();
  /// Takes an unheld wheel out of the player's wheel list; the last one fails the level in play.
  void RemoveWheel();
  /// Sets up a joint just made to hold this wheel (it lies on the holder, which has not moved since).
  void Mount(engine::HingeJoint& joint);
  /// How both drivers steer and drive a grounded front wheel each step. The steering angle grows by
  /// `turnDegrees`, springs back over SteerReturnTime and stays within SteerLock; the wheel is turned about
  /// its upright to point that far from `headingDegrees` (the vehicle's), and its velocity becomes that level
  /// direction times `speed`. Without a vehicle heading the wheel steers from its own. A wheel on its side is
  /// neither turned nor left to roll; a wheel held on an axle (a rear wheel become a front
  /// one) is only driven.
  void Drive(float turnDegrees, float speed, std::optional<float> headingDegrees);
  /// One driving step of a vehicle's wheel list (the player's and every enemy's): Drive each grounded front
  /// wheel from the heading of the vehicle's other wheels (where their axles let them roll); returns the mean
  /// position of the wheels that still exist, or nullopt when none does.
  static std::optional<engine::Vec3> DriveFrontWheels(
      const std::vector<engine::Ref<WheelConnectedPart>>& wheels, float turnDegrees, float speed);
  /// The steering angle, degrees from the vehicle's heading (positive: to the right).
  float SteerDegrees() const { return _steer; }
  /// Where the wheel would roll: level and square to its axle (its right), whichever way round it has turned.
  engine::Vec3 RollingDirection() const;

  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void OnCollisionBegin(const engine::Collision& c) override;
  void OnCollisionEnd(const engine::Collision& c) override;

 private:
  engine::Task Settle();
  bool _isGrounded = false;
  int _groundContacts = 0;
  float _steer = 0;
  bool _onAxle = false;  // mounted to roll, not to swivel
};

/// Marks the visible wheel model; no behaviour.
class Wheel : public engine::Component {};

}  // namespace game
