// An RGBA8 picture in memory, top row first: what Renderer::ReadPixels returns and Screenshot writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes, rows from the top.
  std::vector<std::uint8_t> rgba;

  /// The pixel at column x, row y counted from the top (as in screenshots), as 0..1 floats.
  Color At(int x, int y) const {
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
  }
  /// The same pixel addressed in the engine's screen frame: column x, row y counted from the bottom.
  Color AtBottomLeft(int x, int y) const { return At(x, height - 1 - y); }
};

/// Writes `image` as an RGBA PNG, alpha as it is. Throws std::runtime_error naming the file when it cannot be
/// written.
void WritePng(const Image& image, const std::string& path);

}  // namespace engine
