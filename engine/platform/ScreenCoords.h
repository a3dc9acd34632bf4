// Conversions between the screen frames at the edges of the engine. Inside, pointer positions are pixels with
// the origin at the bottom left and y up; scripts, screenshots and xdotool use the top left with y down; SDL
// reports mice in window points (not pixels on high-density screens) and fingers as fractions of the window.
// Every edge goes through TopLeftToPixels, so a script, a mouse and a finger that name the same place reach
// the game as the same pixel.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

/// A position on a screen whose origin is the top left, y down, in that screen's own units (script pixels of
/// the reference screen, window points, fractions of the window). Doubles, so that every float pixel survives
/// the way there and back.
struct TopLeftPoint {
  double x = 0, y = 0;
};

/// A position on the top-left screen `topLeftScreen` (its size in its own units) to pixels of the
/// bottom-left, y-up screen `pixelScreen` (its size in pixels). A top-left screen with no size (a minimised
/// window) leaves the scale at 1.
inline Vec2 TopLeftToPixels(TopLeftPoint p, Vec2 topLeftScreen, Vec2 pixelScreen) {
  const Vec2 from = topLeftScreen, to = pixelScreen;
  return {float(from.x > 0 ? p.x * to.x / from.x : p.x),
          float(from.y > 0 ? (from.y - p.y) * to.y / from.y : to.y - p.y)};
}
/// The inverse of TopLeftToPixels: TopLeftToPixels(PixelsToTopLeft(pixels, pixelScreen, topLeftScreen),
/// topLeftScreen, pixelScreen) == pixels exactly, for every pair of positive sizes. Worked in doubles, the
/// way back lands within a few double steps of the float it started from, far closer than the float's own
/// spacing, so the rounding gives that float.
inline TopLeftPoint PixelsToTopLeft(Vec2 pixels, Vec2 pixelScreen, Vec2 topLeftScreen) {
  const Vec2 from = topLeftScreen, to = pixelScreen;
  return {double(pixels.x) * from.x / to.x, from.y - double(pixels.y) * from.y / to.y};
}
/// A mouse position in window points (top-left origin) to pointer pixels.
inline Vec2 WindowPointToPointer(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
  return TopLeftToPixels({windowPoint.x, windowPoint.y}, windowSize, drawableSize);
}
/// A finger position as fractions 0..1 of the window (top-left origin) to pointer pixels.
inline Vec2 TouchToPointer(Vec2 normalized, Vec2 drawableSize) {
  return TopLeftToPixels({normalized.x, normalized.y}, {1, 1}, drawableSize);
}
/// The largest size of `want`'s shape that fits in `room` (both width, height): `want` itself when it fits.
/// A window larger than the screen would open partly off it; shrinking keeps the game's aspect.
inline Vec2 FitWithin(Vec2 want, Vec2 room) {
  if (want.x <= 0 || want.y <= 0 || room.x <= 0 || room.y <= 0) return want;
  float scale = std::min({1.0f, room.x / want.x, room.y / want.y});
  return {std::floor(want.x * scale), std::floor(want.y * scale)};
}

}  // namespace engine
