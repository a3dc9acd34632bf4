// A picture with a transparent background from two renders of the same view: one over black, one over white.
// The window's own alpha is always opaque, so coverage is read from how much the background shows through.
#pragma once

#include "engine/render/Image.h"

namespace enemyicon {

/// Per pixel: alpha is 1 minus how far the two renders differ (the background's share), the colour is the
/// render over black divided by alpha. Throws std::invalid_argument when the sizes differ.
engine::Image Matte(const engine::Image& overBlack, const engine::Image& overWhite);

/// The picture `factor` times smaller each way, each pixel the average of its block weighted by coverage (so
/// the background's colour does not bleed into the edges). Smooths the edges of a picture drawn larger, where
/// the context has no multisampling. Throws std::invalid_argument unless the sizes divide by `factor`.
engine::Image Downsample(const engine::Image& image, int factor);

}  // namespace enemyicon
