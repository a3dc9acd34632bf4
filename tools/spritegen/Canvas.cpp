/*
 * Layers shapes into a float RGBA buffer and turns it into 8-bit pixels or a PNG. Both fills end
 * in one loop over the whole canvas, which makes coverage from the shape's distance and passes it
 * to the blend. Each fill goes over what is already there, so the order of calls decides what
 * stays visible.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace spritegen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  Rgba& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
  // Stored colour is not premultiplied, so `mix` divides by the new alpha, which is above 0 here
  // because `a` is. White at 0.5 over black at 0.5 gives alpha 0.75 and grey 0.667.
  float outA = a + d.a * (1 - a);
  auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / outA; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA};
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
  Fill(shape, [colour](P) { return colour; });
}

void Canvas::Fill(const Shape& shape, const std::function<Rgba(P)>& colourAt) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Distance is measured at the pixel's centre: 0.25 outside the edge leaves coverage 0.25,
      // and 0.5 or more leaves none.
      P centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Distance to coverage: a one-pixel ramp centred on the edge.
      float coverage = std::clamp(0.5f - shape(centre), 0.0f, 1.0f);
      if (coverage > 0) Blend(x, y, colourAt(centre), coverage);
    }
}

std::vector<std::uint8_t> Canvas::Pixels() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    // Fully transparent pixels carry no colour, so the file does not depend on what was painted at alpha 0.
    bool clear = byte(p.a) == 0;
    out[i * 4 + 0] = clear ? 0 : byte(p.r);
    out[i * 4 + 1] = clear ? 0 : byte(p.g);
    out[i * 4 + 2] = clear ? 0 : byte(p.b);
    out[i * 4 + 3] = byte(p.a);
  }
  return out;
}

void Canvas::WritePng(const std::string& path) const {
  std::vector<std::uint8_t> rgba = Pixels();
  if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4))
    throw std::runtime_error(path + ": cannot write the PNG");
}

}  // namespace spritegen
