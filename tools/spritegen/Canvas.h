// An RGBA picture that shapes are painted into, each shape given as a signed distance so its edge is
// anti-aliased the same way everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

/// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

/// A point in pixel units: x right, y down from the top-left corner (as the PNG rows run).
struct P {
  float x = 0, y = 0;
};

/// Signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(P)>;

/// Owned by whoever draws a sprite. Painting is "over" compositing in floats; the 8-bit pixels are made once,
/// at the end, so layering many shapes does not pile up rounding.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  /// Paints `shape` in `colour`; pixels the edge crosses get the covered fraction (about one pixel of
  /// softness). `colourAt`, when given, picks the colour per pixel (gradients).
  void Fill(const Shape& shape, Rgba colour);
  void Fill(const Shape& shape, const std::function<Rgba(P)>& colourAt);

  /// The picture as 8-bit straight-alpha RGBA, rows from the top.
  std::vector<std::uint8_t> Pixels() const;
  /// Writes a PNG; throws std::runtime_error naming the file when it cannot.
  void WritePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);

  int width_, height_;
  std::vector<Rgba> pixels_;
};

}  // namespace spritegen
