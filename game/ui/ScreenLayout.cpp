/*
 * Two components that follow outside state: one rewrites its text when GameManager raises OnStart,
 * the other compares the screen's width and height each frame and swaps its anchors and position.
 * Both look up their sibling component in OnCreate and do nothing while it is missing.
 */
#include "game/ui/ScreenLayout.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace game {

void LevelLabel::OnCreate() {
  _text = gameObject().GetComponent<engine::Text>();
  ServiceLocator::GameManager()->OnStart.Add(this, &LevelLabel::Show);
}

void LevelLabel::Show() {
  engine::Text* text = _text.Get();
  SaveSystem* save = ServiceLocator::SaveSystem();
  if (!text || !save) return;
  text->text = "Level " + std::to_string(save->GetSaveData().LevelIndex + 1);
}

void LandscapePlace::Describe(engine::FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("anchoredPosition", anchoredPosition);
}

void LandscapePlace::OnCreate() {
  _rect = gameObject().GetComponent<engine::RectTransform>();
  if (engine::RectTransform* r = _rect.Get()) {
    _portraitMin = r->anchorMin();
    _portraitMax = r->anchorMax();
    _portraitPosition = r->anchoredPosition();
  }
}

void LandscapePlace::OnFrame() {
  engine::RectTransform* r = _rect.Get();
  auto* ui = scene().GetService<engine::UiSystem>();
  if (!r || !ui) return;
  engine::Vec2 screen = ui->screenSize();
  int landscape = screen.x > screen.y ? 1 : 0;
  // Anchors are written only when the orientation flips. The -1 start makes the first usable frame
  // place the rectangle, and a square screen, say 800 by 800, counts as portrait.
  if (landscape == _applied) return;
  _applied = landscape;
  r->SetAnchors(landscape ? anchorMin : _portraitMin, landscape ? anchorMax : _portraitMax);
  r->SetAnchoredPosition(landscape ? anchoredPosition : _portraitPosition);
}

}  // namespace game
