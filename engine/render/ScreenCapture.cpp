#include "engine/render/ScreenCapture.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Image ReadBackBuffer(PixelSize size) {
  Image image;
  image.width = size.width;
  image.height = size.height;
  std::size_t row = static_cast<std::size_t>(size.width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(size.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Read where we draw: the back buffer normally, the only buffer on single-buffered surfaces.
  GLint drawBuffer = GL_BACK;
#ifndef __EMSCRIPTEN__  // WebGL reads the default framebuffer's back buffer only
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
#endif
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL's rows start at the bottom; images start at the top.
  image.rgba.resize(raw.size());
  for (int y = 0; y < size.height; ++y) {
    std::copy_n(raw.data() + static_cast<std::size_t>(size.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace engine
