/*
 * Works out UI rectangles from the top down, each object's from its parent's. LayoutTree carries
 * this through a whole subtree, while Resolve climbs to the root first and lays out just the chain
 * back down to one object. ToScreen combines a finished rectangle with the Transform's world pose.
 */
#include "engine/ui/UiLayout.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* UiLayout::CanvasOf(const GameObject& object) {
  Canvas* top = nullptr;
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) top = c;
  return top;
}

LocalRect UiLayout::LayoutNode(GameObject& object, const LocalRect& parent) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) {
    rt->Layout(parent);
    return rt->rect();
  }
  Vec3 lp = object.transform().localPosition();
  // Keeps the parent's box in place but measures it from this object's origin: a parent min.x of
  // -50 and a local x of 10 give -60.
  return {parent.min - Vec2{lp.x, lp.y}, parent.size};
}

void UiLayout::LayoutTree(GameObject& object, const LocalRect& parent) {
  LocalRect rect = LayoutNode(object, parent);
  for (const auto& child : object.children())
    if (child->IsAlive()) LayoutTree(*child, rect);
}

LocalRect UiLayout::Resolve(GameObject& object) {
  std::vector<GameObject*> chain;
  size_t canvasAt = 0;
  Canvas* canvas = nullptr;
  for (GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) {
      canvas = c;
      canvasAt = chain.size();
    }
    chain.push_back(o);
  }
  LocalRect rect{};
  size_t next = chain.size();
  if (canvas) {
    rect = canvas->Apply();
    // Counting down from here skips the canvas, whose rectangle Apply has given: for the chain
    // button, panel, canvas this is 2, so panel (1) and then button (0) are laid out.
    next = canvasAt;
  }
  while (next-- > 0) rect = LayoutNode(*chain[next], rect);
  return rect;
}

ScreenRect UiLayout::ToScreen(const Transform& transform, const LocalRect& rect) {
  Vec3 origin = transform.position();
  Vec3 scale = transform.lossyScale();
  Vec3 right = transform.rotation() * Vec3::Right();
  float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  ScreenRect out;
  out.x = origin.x + rect.min.x * sx;
  out.y = origin.y + rect.min.y * sy;
  out.w = rect.size.x * sx;
  out.h = rect.size.y * sy;
  out.rotationDeg = std::atan2(right.y, right.x) * Rad2Deg;
  // The origin as a fraction of the size: min.x -25 in a width of 100 gives 0.25. A zero size
  // can't be divided by, so it takes the middle.
  out.pivot = {rect.size.x != 0 ? -rect.min.x / rect.size.x : 0.5f,
               rect.size.y != 0 ? -rect.min.y / rect.size.y : 0.5f};
  return out;
}

}  // namespace engine
