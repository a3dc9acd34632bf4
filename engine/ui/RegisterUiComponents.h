// Makes the UI component types known to templates by name.
#pragma once

namespace engine {

/// Registers RectTransform, Canvas, CanvasScaler, Image (UiImage), Text, Button and Slider. Call once at
/// start-up, before any template that uses them is loaded; calling it again changes nothing.
void RegisterUiComponents();

}  // namespace engine
