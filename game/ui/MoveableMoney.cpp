/*
 * Slides its rectangle towards anchored position zero at _speed units per second and deactivates
 * the object on arrival. OnCreate leaves it inactive, so it has to be activated for each trip.
 */
#include "game/ui/MoveableMoney.h"

#include "engine/core/Scene.h"
#include "game/core/Config.h"
#include "game/core/SaveSystem.h"
#include "game/ui/UIMediator.h"

namespace game {

void MoveableMoney::Construct(Config* config, UIMediator* mediator, SaveSystem* saveSystem) {
  _config = config;
  _mediator = mediator;
  _saveSystem = saveSystem;
}

void MoveableMoney::Inject(Container& c) {
  Construct(&c.Resolve<Config>(), &c.Resolve<UIMediator>(), &c.Resolve<SaveSystem>());
}

void MoveableMoney::OnCreate() {
  _layout = gameObject().GetComponent<engine::RectTransform>();
  gameObject().SetActive(false);
}

void MoveableMoney::OnFrame() {
  engine::RectTransform* layout = _layout.Get();
  if (!layout) return;
  engine::Vec2 p = layout->anchoredPosition();
  float step = _speed * scene().time().deltaTime;
  float dist = p.Length();
  // Snapping within one step prevents overshoot and a division by zero. At speed 50 and 0.02 s the
  // step is 1, so (3, 4) becomes (2.4, 3.2).
  p = dist <= step ? engine::Vec2{} : p - p * (step / dist);
  layout->SetAnchoredPosition(p);
  if (p.SqrLength() < 9.99999944e-11f) gameObject().SetActive(false);
}

}  // namespace game
