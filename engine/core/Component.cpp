/*
 * Reaches a component's transform, scene and activity through its owner, and notifies the scene
 * when the enabled flag flips.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene* Component::OwnerScene() const { return owner_ ? owner_->OwnerScene() : nullptr; }
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner there is no scene to notify, so only the flag changes.
  if (Scene* s = OwnerScene()) s->NoteActivity();
}
// False without an owner, even when enabled.
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

}  // namespace engine
