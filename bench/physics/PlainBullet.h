// A plain Bullet world set up as PhysicsWorld sets up its own: the baseline that the physics benches hold the
// engine against.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsSettings.h"

namespace bench {

/// The world-wide settings of a Bullet world, kept apart from the world so a copy can outlive it.
struct WorldSetup {
  btVector3 gravity{0, 0, 0};
  btContactSolverInfo solver;
  bool forceUpdateAllAabbs = true;

  static WorldSetup Of(const btDiscreteDynamicsWorld& world) {
    return {world.getGravity(), world.getSolverInfo(), world.getForceUpdateAllAabbs()};
  }
};

struct PlainWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  explicit PlainWorld(const engine::PhysicsSettings& settings) {
    world.setGravity(btVector3(settings.gravity.x, settings.gravity.y, settings.gravity.z));
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;  // as PhysicsWorld's friction
  }
  explicit PlainWorld(const WorldSetup& setup) {
    world.setGravity(setup.gravity);
    world.getSolverInfo() = setup.solver;
    world.setForceUpdateAllAabbs(setup.forceUpdateAllAabbs);
  }
  PlainWorld(const PlainWorld&) = delete;
  PlainWorld& operator=(const PlainWorld&) = delete;
};

}  // namespace bench
