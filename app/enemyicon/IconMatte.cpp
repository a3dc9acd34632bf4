/*
 * Recovers colour and coverage from two renders of one view, then shrinks the picture. Matte
 * leaves colours undimmed by their coverage, and Downsample counts on that: it weights each colour
 * by its alpha while summing and divides the weight out again.
 */
#include "app/enemyicon/IconMatte.h"

#include <algorithm>
#include <stdexcept>

namespace enemyicon {

engine::Image Matte(const engine::Image& overBlack, const engine::Image& overWhite) {
  if (overBlack.width != overWhite.width || overBlack.height != overWhite.height ||
      overBlack.rgba.size() != overWhite.rgba.size())
    throw std::invalid_argument("Matte: the two renders differ in size");
  engine::Image out{overBlack.width, overBlack.height, std::vector<std::uint8_t>(overBlack.rgba.size())};
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    // The channels should agree on the background's share; rounding may split them by
    // one, so take the widest.
    int shown = 0;
    for (std::size_t c = 0; c < 3; ++c)
      shown = std::max(shown, overWhite.rgba[i + c] - overBlack.rgba[i + c]);
    // A pixel of 100 over black and 227 over white shows 127 of the background, so alpha is 128
    // and the colour (100 * 255 + 64) / 128 = 199. The cap at 255 catches rounding, and alpha 0
    // skips the division.
    const int alpha = 255 - std::clamp(shown, 0, 255);
    for (std::size_t c = 0; c < 3; ++c)
      out.rgba[i + c] =
          alpha == 0 ? 0 : std::uint8_t(std::min(255, (overBlack.rgba[i + c] * 255 + alpha / 2) / alpha));
    out.rgba[i + 3] = std::uint8_t(alpha);
  }
  return out;
}

engine::Image Downsample(const engine::Image& image, int factor) {
  if (factor < 1 || image.width % factor != 0 || image.height % factor != 0)
    throw std::invalid_argument("Downsample: the picture does not divide by the factor");
  const int w = image.width / factor, h = image.height / factor;
  engine::Image out{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
  const int count = factor * factor;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      long sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* p = &image.rgba[(std::size_t(y * factor + dy) * std::size_t(image.width) +
                                               std::size_t(x * factor + dx)) *
                                              4];
          // With factor 2, one opaque pixel of red 200 among three clear ones sums to 51000 over
          // 255: red stays 200, and alpha becomes (255 + 2) / 4 = 64.
          for (int c = 0; c < 3; ++c) sum[c] += long(p[c]) * p[3];
          sum[3] += p[3];
        }
      std::uint8_t* q = &out.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) q[c] = sum[3] == 0 ? 0 : std::uint8_t((sum[c] + sum[3] / 2) / sum[3]);
      q[3] = std::uint8_t((sum[3] + count / 2) / count);
    }
  return out;
}

}  // namespace enemyicon
