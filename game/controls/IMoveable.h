// Something that can be told to move.
#pragma once

namespace game {

class IMoveable {
 public:
  virtual ~IMoveable() = default;
  virtual void Move() = 0;
};

}  // namespace game
