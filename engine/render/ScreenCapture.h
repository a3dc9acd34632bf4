// What the window shows, read back from GL into an image (screenshots, tests, the enemy icons).
#pragma once

#include "engine/platform/Window.h"
#include "engine/render/Image.h"

namespace engine {

/// The `size` pixels of the buffer being drawn (the back buffer normally), rows from the top, alpha opaque.
Image ReadBackBuffer(PixelSize size);

}  // namespace engine
