// The layout walk shared by RectTransform's on-demand queries and the UiSystem's per-frame pass.
#pragma once

#include "engine/ui/LocalRect.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

/// Stateless. A canvas is the topmost object of a chain that carries a Canvas component; Canvas components
/// below it are ignored. An object without a RectTransform under a canvas takes its parent's rectangle as it
/// stands (it can still be moved, scaled and turned through its Transform).
class UiLayout {
 public:
  /// The canvas `object` is laid out in (the topmost Canvas at or above it), or nullptr.
  static Canvas* CanvasOf(const GameObject& object);
  /// Lays out `object` inside `parent` (its parent's rectangle in the parent's space); returns its own
  /// rectangle.
  static LocalRect LayoutNode(GameObject& object, const LocalRect& parent);
  /// Lays out `object` inside `parent`, then everything under it, hidden objects included.
  static void LayoutTree(GameObject& object, const LocalRect& parent);
  /// Lays out every object from the canvas down to `object` and returns `object`'s rectangle. Outside any
  /// canvas the chain's root is laid out in an empty rectangle at its parent's origin.
  static LocalRect Resolve(GameObject& object);
  /// The screen rectangle of an object whose own rectangle is `rect`, from its Transform's world pose (under
  /// a canvas, world units are screen pixels).
  static ScreenRect ToScreen(const Transform& transform, const LocalRect& rect);
};

}  // namespace engine
