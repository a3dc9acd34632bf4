// What the developer console's physics panel shows: the physics settings as configured and as they reach the
// solver, the wheel template's friction and mass, and the live player vehicle's motion. Gathered apart from
// the drawing so that it needs no ImGui.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Scene;
}
namespace game {
class Config;
}

namespace app {

struct PhysicsFigures {
  int solverIterations = 0;
  float spring = 0, damper = 0;                   // as configured
  float solverSpring = 0, solverDamper = 0;       // as the solver gets them (the damper capped)
  float maxDampingTime = 0;                       // the cap, in seconds of the strength
  std::string wheelTemplate;                      // empty when the level spawns no wheels
  std::optional<float> wheelFriction, wheelMass;  // empty: the template leaves the default
  bool vehicle = false;                           // a player vehicle body is in the level
  float speed = 0;                                // metres per second, of the body
  float turnRate = 0;                             // degrees per second about the vertical
  float fastestSphere = 0;                        // metres per second
  int spheres = 0;
};

PhysicsFigures GatherPhysics(engine::Scene& scene, const game::Config& config);

}  // namespace app
