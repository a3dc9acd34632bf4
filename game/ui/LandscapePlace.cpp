/*
 * Remembers the authored rectangle at creation, then writes one of the two layouts only when the
 * orientation changes. Between changes the rectangle is left alone.
 */
#include "game/ui/LandscapePlace.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace game {

void LandscapePlace::Describe(engine::FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
}

void LandscapePlace::OnCreate() {
  _rect = gameObject().GetComponent<engine::RectTransform>();
  if (engine::RectTransform* r = _rect.Get()) {
    _portraitMin = r->anchorMin();
    _portraitMax = r->anchorMax();
    _portraitPosition = r->anchoredPosition();
    _portraitSize = r->sizeDelta();
  }
}

void LandscapePlace::OnFrame() {
  engine::RectTransform* r = _rect.Get();
  auto* ui = scene().GetService<engine::UiSystem>();
  // Leaving before `_applied` is set means the next frame tries again.
  if (!r || !ui) return;
  engine::Vec2 screen = ui->screenSize();
  // A square screen counts as portrait.
  int landscape = screen.x > screen.y ? 1 : 0;
  if (landscape == _applied) return;
  _applied = landscape;
  r->SetAnchors(landscape ? anchorMin : _portraitMin, landscape ? anchorMax : _portraitMax);
  r->SetAnchoredPosition(landscape ? anchoredPosition : _portraitPosition);
  // Unless both sides are positive the size is not written in either orientation.
  if (sizeDelta.x > 0 && sizeDelta.y > 0) r->SetSizeDelta(landscape ? sizeDelta : _portraitSize);
}

}  // namespace game
