// How the game's world looks on screen, shared by the window and the tools that draw it: the UI font and the
// lighting.
#pragma once

#include <string>

#include "engine/render/RenderList.h"

namespace app {

/// The font shipped with the assets, else the system's.
std::string FontPath(const std::string& assetsDir);

/// Sets the game's light and ambient colours on `list` (the light's direction stays the renderer's).
void ApplyGameLighting(engine::RenderList& list);

}  // namespace app
