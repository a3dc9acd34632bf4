/*
 * Ties each drawing component class to its registry name; templates look types up by these
 * strings, so changing one breaks them.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
