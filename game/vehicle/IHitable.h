// What a weapon asks of its own vehicle: the spheres it must spare.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace game {

class SphereConnector;

class IHitable {
 public:
  virtual ~IHitable() = default;
  virtual std::vector<engine::Ref<SphereConnector>>& Connections() = 0;
};

}  // namespace game
