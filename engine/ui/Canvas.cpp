/*
 * Keeps the root Transform in step with the screen: the stored pixel size gives a scale factor,
 * and Apply writes that factor and hands back the screen in canvas units.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetScreenSize(Vec2 pixels) {
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1 || pixels.y < 1) return;
  screenSize_ = pixels;
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFactor(screenSize_) : 1.0f;
}

LocalRect Canvas::Apply() {
  float s = ScaleFactor();
  Transform& t = transform();
  t.SetLocalPosition({0, 0, t.localPosition().z});
  t.SetLocalRotation(Quat::Identity());
  t.SetLocalScale({s, s, 1});
  // Dividing undoes the scale just written: 1080x1920 pixels at factor 2 give a 540x960 rectangle.
  return {{0, 0}, screenSize_ / s};
}

void Canvas::Describe(FieldVisitor& v) { v.Field("sortOrder", sortOrder); }

void Canvas::OnCreate() {
  if (const UiSystem* ui = scene().GetService<UiSystem>()) SetScreenSize(ui->screenSize());
}

}  // namespace engine
