/*
 * Binds each concrete physics component type to the string that names it in the component
 * registry; Collider is left out because it is abstract and cannot be created.
 */
#include "engine/physics/components/RegisterPhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/CylinderCollider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
  // The string is the lookup name, separate from the C++ type, so renaming a class need not change
  // it.
  ComponentRegistry::Register<RigidBody>("RigidBody");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
}

}  // namespace engine
