// A movable object kept for authored scenes; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/controls/IMoveable.h"

namespace game {

class Config;

/// A movable object without behaviour; nothing refers to it.
class TransformController : public engine::Component, public IMoveable {
 public:
  engine::Vec3 TargetPosition{};
  Config* ConfigRef = nullptr;
  bool CanMove = true;
  void Describe(engine::FieldVisitor& v) override { v.Field("TargetPosition", TargetPosition); }
  void Move() override {}
};

}  // namespace game
