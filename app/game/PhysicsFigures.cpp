/*
 * Collects one snapshot of physics figures from three sources: the physics service and
 * configuration, the wheel template's JSON, and the live player vehicle. The solver settings are
 * read first because the damper cap is computed from them. A source that is absent leaves its
 * figures at their defaults, so a partly filled result is normal.
 */
#include "app/game/PhysicsFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/JsonFields.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"
#include "game/core/Config.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelMirrorInitializer.h"

namespace app {

namespace {

// Returns the first numeric `field` among the components of `type`; a matching component without
// that number does not end the search.
std::optional<float> ComponentNumber(const nlohmann::json& tree, std::string_view type, const char* field) {
  auto components = tree.find("components");
  if (components == tree.end() || !components->is_array()) return std::nullopt;
  for (const auto& c : *components)
    if (c.value("type", "") == type && c.contains(field) && c[field].is_number())
      return c[field].get<float>();
  return std::nullopt;
}

}  // namespace

PhysicsFigures GatherPhysics(engine::Scene& scene, const game::Config& config) {
  PhysicsFigures f;
  if (auto* physics = scene.GetService<engine::PhysicsSystem>()) {
    const engine::PhysicsSettings& s = physics->world().Settings();
    f.solverIterations = s.solverIterations;
    f.maxDampingTime = s.hingeMaxDampingTime;
  }
  f.spring = config.SpringForce;
  f.damper = config.DampingForce;
  // The mapping engine/physics/README.md describes: the strength as it is, the damper capped.
  f.solverSpring = f.spring;
  // With a strength of 100 and a damping time of 0.05, a damper of 20 becomes min(20, 5) = 5.
  // Without a physics service the time stays 0, and so does the cap.
  f.solverDamper = std::min(f.damper, f.spring * f.maxDampingTime);

  // The wheel template as the level's spawners name it; their field description says where.
  for (game::WheelMirrorInitializer* spawner : scene.FindAll<game::WheelMirrorInitializer>()) {
    nlohmann::ordered_json fields;
    engine::JsonFieldWriter writer(fields);
    spawner->Describe(writer);
    // A spawner that names no template is passed over, and the next one is tried.
    if (!fields.contains("_partPrefab") || !fields["_partPrefab"].is_string()) continue;
    f.wheelTemplate = fields["_partPrefab"].get<std::string>();
    if (engine::TemplateLibrary* library = scene.templates(); library && library->Exists(f.wheelTemplate)) {
      const nlohmann::json& wheel = library->Get(f.wheelTemplate);
      f.wheelFriction = ComponentNumber(wheel, "SphereCollider", "friction");
      f.wheelMass = ComponentNumber(wheel, "RigidBody", "mass");
    }
    // The first named template ends the search even if the library lacks it; the name is then
    // shown with friction and mass empty.
    break;
  }

  for (game::PlayerConnectedPart* body : scene.FindAll<game::PlayerConnectedPart>()) {
    if (!body->Rb) continue;
    f.vehicle = true;
    f.speed = body->Rb->velocity().Length();
    // Radians to degrees: 2 rad/s gives about 114.6.
    f.turnRate = body->Rb->angularVelocity().y * 180.0f / std::numbers::pi_v<float>;
    for (const auto& sphere : body->Connections()) {
      // Connections that are empty or have no body are left out of both the count and the maximum.
      if (!sphere || !sphere->Rb) continue;
      ++f.spheres;
      f.fastestSphere = std::max(f.fastestSphere, sphere->Rb->velocity().Length());
    }
    break;
  }
  return f;
}

}  // namespace app
