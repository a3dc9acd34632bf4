/*
 * Checks a picture's dimensions against its buffer before stb_image_write encodes it, and turns
 * either failure into an exception.
 */
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace engine {

void WritePng(const Image& image, const std::string& path) {
  // A 2x3 picture needs exactly 24 bytes; widening before multiplying avoids int overflow.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    throw std::runtime_error(path + ": not written, the picture is empty or the wrong size");
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    throw std::runtime_error(path + ": cannot write the PNG");
}

}  // namespace engine
