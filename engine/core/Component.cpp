/*
 * Answers a component's questions through its owner object, and its type name through the
 * registry.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene* Component::OwnerScene() const { return owner_ ? owner_->OwnerScene() : nullptr; }
// Without an owner this is false, whereas transform() requires one.
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

}  // namespace engine
