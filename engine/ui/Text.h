// A text label laid out in its object's rectangle.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

/// Drawn over the images of the same object. Labels let presses through unless `raycastTarget` is set, so a
/// button's caption never hides the button from the pointer.
class Text : public Component {
 public:
  /// UTF-8; '\n' starts a new line.
  std::string text;
  /// Line height in canvas units (scaled to pixels with the canvas and the Transforms).
  float fontSize = 32;
  Color color{0, 0, 0, 1};
  TextAlignment alignment = TextAlignment::Center;
  bool raycastTarget = false;

  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
