// One element of the UI's draw list: a rectangle (colour, picture) or a text, in screen pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

/// Plain data built by UiSystem::BuildDrawList; the renderer draws the list in order, later items on top.
struct UiDrawItem {
  enum class Kind : std::uint8_t { Rect, Text };
  Kind kind = Kind::Rect;
  /// The rectangle filled (Rect) or the box the text is laid out in (Text), rotation included.
  ScreenRect rect{};
  /// The fill or tint (Rect), the glyph colour (Text). Alpha above 0: fully transparent items are left out.
  Color color{};
  /// Rect: a picture path relative to the assets folder, stretched over the rectangle; empty for a plain
  /// colour.
  std::string picture{};
  /// Text: UTF-8, lines split at '\n', placed across the box by `alignment` and centred vertically in it.
  std::string text{};
  /// Text: line height in pixels.
  float fontPixels = 0;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
