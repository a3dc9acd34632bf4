// Conversions between the screen frames at the edges of the engine. Inside, pointer positions are pixels with
// the origin at the bottom left and y up; scripts, screenshots and xdotool use the top left with y down; SDL
// reports mice in window points (not pixels on high-density screens) and fingers as fractions of the window.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

/// A top-left, y-down position to the engine's bottom-left, y-up frame on a screen `screenHeight` pixels
/// tall. The mapping is y -> height - y, its own inverse, so positions survive a round trip exactly.
inline Vec2 TopLeftToBottomLeft(Vec2 topLeft, float screenHeight) {
  return {topLeft.x, screenHeight - topLeft.y};
}
/// The inverse of TopLeftToBottomLeft.
inline Vec2 BottomLeftToTopLeft(Vec2 bottomLeft, float screenHeight) {
  return {bottomLeft.x, screenHeight - bottomLeft.y};
}
/// Scales a position from a screen of size `from` to one of size `to` (both in pixels, same origin corner),
/// e.g. from the 540x960 reference screen of scripts to the real drawable.
inline Vec2 RescalePosition(Vec2 p, Vec2 from, Vec2 to) {
  return {from.x > 0 ? p.x * to.x / from.x : p.x, from.y > 0 ? p.y * to.y / from.y : p.y};
}
/// A mouse position in window points (top-left origin) to pointer pixels.
inline Vec2 WindowPointToPointer(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
  return TopLeftToBottomLeft(RescalePosition(windowPoint, windowSize, drawableSize), drawableSize.y);
}
/// The largest size of `want`'s shape that fits in `room` (both width, height): `want` itself when it fits.
/// A window larger than the screen would open partly off it; shrinking keeps the game's aspect.
inline Vec2 FitWithin(Vec2 want, Vec2 room) {
  if (want.x <= 0 || want.y <= 0 || room.x <= 0 || room.y <= 0) return want;
  float scale = std::min({1.0f, room.x / want.x, room.y / want.y});
  return {std::floor(want.x * scale), std::floor(want.y * scale)};
}
/// A finger position as fractions 0..1 of the window (top-left origin) to pointer pixels.
inline Vec2 TouchToPointer(Vec2 normalized, Vec2 drawableSize) {
  return TopLeftToBottomLeft({normalized.x * drawableSize.x, normalized.y * drawableSize.y}, drawableSize.y);
}

}  // namespace engine
