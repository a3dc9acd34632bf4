// Makes the drawing component types known to templates by name.
#pragma once

namespace engine {
/// Registers the drawing component types (mesh, polyline, particles); no GL needed.
void RegisterRenderComponents();
}  // namespace engine
