// The dim layer behind a popup: fades in, hides at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiImage.h"

namespace game {

/// The dimming image behind a popup: fades in from transparent, hides at once.
class DimedFader : public engine::Component {
 public:
  float timeAnimate = 0.25f;
  engine::Ref<engine::UiImage> image;
  void Describe(engine::FieldVisitor& v) override;
  void OnCreate() override;
  void Show();
  void Hide();

 private:
  engine::Color _color{};
};

}  // namespace game
