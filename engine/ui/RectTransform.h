// Where a UI object sits in its parent's rectangle: anchors, pivot, anchored position and size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/LocalRect.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

/// Lays its object out inside the parent's rectangle, in canvas units:
/// - the anchors are fractions of the parent's rectangle; this rectangle's size is the anchor box's size plus
///   `sizeDelta` (equal anchors: the size is `sizeDelta`; anchors (0,0)-(1,1) with sizeDelta (0,0): the
///   parent's size);
/// - the pivot is a fraction of this rectangle; it sits `anchoredPosition` away from the point of the anchor
///   box at the same fraction.
/// The object's Transform carries the result: its local position is the pivot's offset from the parent's
/// pivot, so under a Canvas its world position is the pivot's screen position in pixels. Its localScale
/// scales the rectangle about the pivot and its localRotation (about z) turns it; both carry on to the
/// children, as transforms do.
/// Moving the Transform (a tween, or code setting a position) moves the anchored position by as much; the
/// next layout takes the move in. Two exceptions: the position a Transform had before the first layout (a new
/// object takes its authored anchored position), and a change of parent (the object keeps its anchored
/// position and takes its place in the new parent's rectangle).
/// The setters lay the object and everything under it out again at once, so Transforms never lag behind.
class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  /// The pivot's offset from its anchor point, in canvas units, including any move made through the Transform
  /// since the last layout.
  Vec2 anchoredPosition() const;

  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 min) { SetAnchors(min, anchorMax_); }
  void SetAnchorMax(Vec2 max) { SetAnchors(anchorMin_, max); }
  void SetPivot(Vec2 pivot);
  void SetSizeDelta(Vec2 sizeDelta);
  void SetAnchoredPosition(Vec2 position);

  /// Lays out this object and its ancestors up to the canvas, then returns its rectangle in screen pixels
  /// (canvas scale, the Transforms' scales and rotations included). Works on hidden objects too.
  ScreenRect ComputeScreenRect();
  /// The rectangle in the object's own space (canvas units, from its pivot) as of the last layout.
  const LocalRect& rect() const { return rect_; }
  /// The rectangle's size in canvas units as of the last layout.
  Vec2 size() const { return rect_.size; }

  /// Places the object in `parent`, its parent's rectangle in the parent's own space, and writes its
  /// Transform. Called by UiLayout, top-down, so a parent is always laid out before its children.
  void Layout(const LocalRect& parent);

  void Describe(FieldVisitor& v) override;
  /// Lays the new object (and what is already under it) out at once, so its Transform is right from the
  /// start.
  void OnCreate() override;

 private:
  // Lays out the chain down to this object, then everything under it.
  void Refresh();
  // The Transform was moved since the last layout, under the same parent.
  bool TransformMoved(Vec2& delta) const;
  // Folds such a move into anchoredPosition_.
  void AdoptTransformMove();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{};
  // The local position the last layout wrote, and under which parent; a different position now means someone
  // moved the Transform.
  Vec2 written_{};
  ObjectId writtenParent_{};
  bool hasWritten_ = false;
  LocalRect rect_{{-50, -50}, {100, 100}};
};

}  // namespace engine
