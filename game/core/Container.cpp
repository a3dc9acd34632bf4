/*
 * Frees the owned services and injects the live parts of an object tree.
 */
#include "game/core/Container.h"

#include "engine/core/GameObject.h"

namespace game {

// Popping from the back frees the newest first; std::vector's own destructor promises no order.
Container::~Container() {
  while (!_owned.empty()) _owned.pop_back();
}

void Container::InjectTree(engine::GameObject& root) {
  for (const auto& c : root.components())
    if (c->IsAlive())
      if (auto* inj = dynamic_cast<IInjectable*>(c.get())) inj->Inject(*this);
  for (const auto& ch : root.children())
    if (ch->IsAlive()) InjectTree(*ch);
}

}  // namespace game
