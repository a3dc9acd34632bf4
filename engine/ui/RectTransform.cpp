/*
 * Turns anchors, pivot and size into a local rectangle and a Transform position, and reads outside
 * moves of that Transform back into the anchored position. Each setter adopts such a move, changes
 * its own field, then refreshes, which resolves this object's rectangle and lays out its living
 * children from it. The last written position and parent are what tell an outside move from the
 * layout's own write.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
ObjectId ParentId(const GameObject& o) { return o.parent() ? o.parent()->Id() : ObjectId{}; }
}  // namespace

bool RectTransform::TransformMoved(Vec2& delta) const {
  if (!hasWritten_ || ParentId(gameObject()) != writtenParent_) return false;
  Vec3 lp = transform().localPosition();
  delta = {lp.x - written_.x, lp.y - written_.y};
  return delta.x != 0 || delta.y != 0;
}

Vec2 RectTransform::anchoredPosition() const {
  Vec2 delta;
  return TransformMoved(delta) ? anchoredPosition_ + delta : anchoredPosition_;
}

void RectTransform::AdoptTransformMove() {
  Vec2 delta;
  if (!TransformMoved(delta)) return;
  anchoredPosition_ += delta;
  // Advancing the record by the same delta keeps the move from being added twice if this runs
  // again before a layout.
  written_ += delta;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  AdoptTransformMove();
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}

void RectTransform::SetPivot(Vec2 pivot) {
  AdoptTransformMove();
  pivot_ = pivot;
  Refresh();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  AdoptTransformMove();
  sizeDelta_ = sizeDelta;
  Refresh();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  // The adopted offset is overwritten at once, but written_ must still catch up, or the layout in
  // Refresh would add the old move to the new position.
  AdoptTransformMove();
  anchoredPosition_ = position;
  Refresh();
}

void RectTransform::Layout(const LocalRect& parent) {
  AdoptTransformMove();
  Vec2 boxMin = parent.min + Mul(anchorMin_, parent.size);
  Vec2 boxSize = Mul(anchorMax_ - anchorMin_, parent.size);
  Vec2 size = boxSize + sizeDelta_;
  Vec2 pivotPoint = boxMin + Mul(boxSize, pivot_) + anchoredPosition_;
  // With the default fields and a 540x960 parent whose min is (0, 0), the pivot lands at (270,
  // 480) and this rectangle runs from (-50, -50) to (50, 50).
  rect_ = {Vec2{} - Mul(pivot_, size), size};

  Vec3 lp = transform().localPosition();
  lp.x = pivotPoint.x;
  lp.y = pivotPoint.y;
  transform().SetLocalPosition(lp);
  written_ = pivotPoint;
  writtenParent_ = ParentId(gameObject());
  hasWritten_ = true;
}

void RectTransform::Refresh() {
  LocalRect r = UiLayout::Resolve(gameObject());
  for (const auto& child : gameObject().children())
    if (child->IsAlive()) UiLayout::LayoutTree(*child, r);
}

ScreenRect RectTransform::ComputeScreenRect() {
  LocalRect r = UiLayout::Resolve(gameObject());
  return UiLayout::ToScreen(transform(), r);
}

void RectTransform::Describe(FieldVisitor& v) {
  AdoptTransformMove();
  v.Field("anchorMin", anchorMin_);
  v.Field("anchorMax", anchorMax_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchoredPosition_);
  v.Field("sizeDelta", sizeDelta_);
}

void RectTransform::OnCreate() { Refresh(); }

}  // namespace engine
