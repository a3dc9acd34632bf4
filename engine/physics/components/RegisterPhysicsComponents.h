#pragma once

namespace engine {
/// Registers the physics component types for templates; call once at start-up.
void RegisterPhysicsComponents();
}  // namespace engine
