/*
 * Lays out a scene's canvases, builds the list of items to draw and turns pointer presses into
 * calls on controls. All three rest on one top-down walk, Pass, whose optional outputs decide what
 * is gathered, so drawing and hit testing share one order. A press goes to the topmost target,
 * climbs to the nearest usable control and stays with it in pressed_ through drags and release.
 * Frame notes which controls are hidden, and the next Press reads that note.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}

UiSystem& UiSystem::Install(Scene& scene) { return scene.AddSystem<UiSystem>(scene); }

void UiSystem::SetScreenSize(Vec2 pixels) {
  // NaN compares false with everything, so the size tests alone would let it through.
  if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1 || pixels.y < 1) return;
  screen_ = pixels;
  std::vector<Canvas*> all;
  for (const auto& root : scene_.roots())
    if (root->IsAlive()) root->GetComponentsInChildren(all, true);
  for (Canvas* c : all) c->SetScreenSize(pixels);
  Layout();
}

// Drops canvases nested under another, whose objects the outer canvas already walks. The stable
// sort keeps equal sortOrder values in the order found.
std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : scene_.FindAll<Canvas>())
    if (UiLayout::CanvasOf(c->gameObject()) == c) out.push_back(c);
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiSystem::Pass(std::vector<UiDrawItem>* draw, std::vector<Target>* targets) {
  for (Canvas* canvas : Canvases()) {
    GameObject& root = canvas->gameObject();
    LocalRect rect = canvas->Apply();
    if (draw || targets) Collect(root, rect, draw, targets);
    for (const auto& child : root.children())
      if (child->IsAlive()) Walk(*child, rect, true, draw, targets);
  }
}

// Hidden objects are still laid out and descended into, so their rectangles stay current and their
// controls get their hidden mark. One inactive ancestor makes everything below it invisible.
void UiSystem::Walk(GameObject& object, const LocalRect& parent, bool visible, std::vector<UiDrawItem>* draw,
                    std::vector<Target>* targets) {
  LocalRect rect = UiLayout::LayoutNode(object, parent);
  visible = visible && object.activeSelf();
  if (noteShown_)
    for (const auto& c : object.components())
      if (auto* control = ComponentCast<UiControl>(c.get()))
        control->hiddenAtFrameEnd_ = !visible || !control->enabled();
  if (visible && (draw || targets)) Collect(object, rect, draw, targets);
  for (const auto& child : object.children())
    if (child->IsAlive()) Walk(*child, rect, visible, draw, targets);
}

void UiSystem::Collect(GameObject& object, const LocalRect& rect, std::vector<UiDrawItem>* draw,
                       std::vector<Target>* targets) {
  // `any` records that `screen` is filled in, so the conversion runs at most once per object and
  // not at all for one without an enabled image or text.
  bool any = false, target = false;
  ScreenRect screen;
  auto Screen = [&]() -> const ScreenRect& {
    if (!any) screen = UiLayout::ToScreen(object.transform(), rect);
    any = true;
    return screen;
  };
  for (const auto& c : object.components()) {
    auto* image = ComponentCast<UiImage>(c.get());
    if (!image || !image->IsAlive() || !image->enabled()) continue;
    Screen();
    // Noted before the alpha test, so a fully transparent image still catches presses.
    target |= image->raycastTarget;
    if (!draw || !(image->color.a > 0)) continue;
    UiDrawItem& item = draw->emplace_back();
    item.kind = UiDrawItem::Kind::Rect;
    item.rect = Screen();
    item.color = image->color;
    item.picture = image->picture.path;
  }
  // Captions go over the pictures of their own object, whatever order the components were added in.
  for (const auto& c : object.components()) {
    auto* text = ComponentCast<Text>(c.get());
    if (!text || !text->IsAlive() || !text->enabled()) continue;
    Screen();
    target |= text->raycastTarget;
    if (!draw || !(text->color.a > 0) || text->text.empty()) continue;
    UiDrawItem& item = draw->emplace_back();
    item.kind = UiDrawItem::Kind::Text;
    item.rect = Screen();
    item.color = text->color;
    item.text = text->text;
    // A fontSize of 32 under a world scale of 1.5 gives 48 pixels; the absolute value keeps the
    // height positive when the object is mirrored.
    item.fontPixels = text->fontSize * std::fabs(object.transform().lossyScale().y);
    item.alignment = text->alignment;
  }
  if (target && targets) targets->push_back({&object, Screen()});
}

GameObject* UiSystem::Topmost(Vec2 screen) const {
  // Targets were added in draw order, so the backward scan meets the topmost first. Testing before
  // decrementing keeps the unsigned index from wrapping, even on an empty list.
  for (size_t i = targets_.size(); i-- > 0;)
    if (targets_[i].rect.Contains(screen)) return targets_[i].object;
  return nullptr;
}

UiControl* UiSystem::HandlerFor(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* control = ComponentCast<UiControl>(c.get());
          control && control->IsAlive() && control->IsActiveAndEnabled())
        return control;
  return nullptr;
}

// Lays everything out again first, so the hit test uses the Transforms as they are now, not as
// they were last drawn.
GameObject* UiSystem::Raycast(Vec2 screen) {
  targets_.clear();
  Pass(nullptr, &targets_);
  return Topmost(screen);
}

UiControl* UiSystem::ControlAt(Vec2 screen) { return HandlerFor(Raycast(screen)); }

Button* UiSystem::FindButton(std::string_view name) const {
  std::vector<Canvas*> all;
  for (const auto& root : scene_.roots())
    if (root->IsAlive()) root->GetComponentsInChildren(all, true);
  std::stable_sort(all.begin(), all.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* canvas : all) {
    // A nested canvas is skipped because the search from its outer canvas already covers its
    // buttons.
    if (UiLayout::CanvasOf(canvas->gameObject()) != canvas) continue;
    std::vector<Button*> buttons;
    canvas->gameObject().GetComponentsInChildren(buttons, true);
    for (Button* b : buttons)
      if (b->gameObject().name() == name) return b;
  }
  return nullptr;
}

void UiSystem::Layout() { Pass(nullptr, nullptr); }

void UiSystem::BuildDrawList(std::vector<UiDrawItem>& out) {
  out.clear();
  Pass(&out, nullptr);
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() {
  std::vector<UiDrawItem> out;
  BuildDrawList(out);
  return out;
}

void UiSystem::ProcessInput() {
  Input& in = scene_.input();
  // The controls' handlers run with the pointer unblocked; the game's code, after this,
  // with the UI's verdict.
  in.SetPointerBlocked(false);
  Route(in);
  in.SetPointerBlocked(consumed_);
}

void UiSystem::Route(const Input& in) {
  // The block outlives the release until a later step count is seen: after a release at step 120
  // it holds while the count is 120 and drops at 121.
  if (consumed_ && !pressActive_ && scene_.time().steps > releaseStep_) consumed_ = false;
  // The device's own state: the game's view is blocked while the UI holds a press, which must
  // not hide it from us.
  bool down = in.RawPointerWentDown(), up = in.RawPointerWentUp(), held = in.RawPointerHeld();
  Vec2 at = in.PointerPosition();
  if (down && up && held) {
    // Let go and pressed again within the frame: the old press ends before the new one begins.
    Release(at);
    Press(at);
    return;
  }
  if (down)
    Press(at);
  else if (held && pressActive_)
    Drag(at);
  // A tap that begins and ends within one frame runs Press above and then Release here, so the
  // control gets both calls.
  if (up) Release(at);
}

void UiSystem::Press(Vec2 at) {
  pressActive_ = true;
  pressPosition_ = at;
  GameObject* hit = Raycast(at);
  // Set by the hit, not by the handler: a picture with no control above it still keeps the press
  // from the game.
  consumed_ = hit != nullptr;
  UiControl* handler = HandlerFor(hit);
  // Not yet on the screen when the finger came down: the press is the UI's, but this control's it is not.
  if (handler && handler->hiddenAtFrameEnd_) handler = nullptr;
  pressed_.Reset(handler);
  if (UiControl* c = pressed_.Get()) c->OnPointerDown({at, at});
}

void UiSystem::Drag(Vec2 at) {
  UiControl* c = pressed_.Get();
  if (!c) return;
  if (!c->IsActiveAndEnabled()) {
    // Forgetting the control before the call means the later Release finds none, so a press cut
    // short gets just one OnPointerUp.
    pressed_.Reset();
    c->OnPointerUp({at, pressPosition_}, false);
    return;
  }
  c->OnPointerDrag({at, pressPosition_});
}

void UiSystem::Release(Vec2 at) {
  pressActive_ = false;
  // Recorded even when no control holds the press, since Route needs it to end the block.
  releaseStep_ = scene_.time().steps;
  UiControl* c = pressed_.Get();
  if (!c) return;
  pressed_.Reset();
  // The handler may hide or destroy anything, this control included, so nothing is touched after the call.
  bool over = c->IsActiveAndEnabled() && ControlAt(at) == c;
  c->OnPointerUp({at, pressPosition_}, over);
}

void UiSystem::Frame(float) {
  // The layout the frame is drawn with: what it shows is what the next frame's presses can be aimed at.
  noteShown_ = true;
  Layout();
  // Cleared at once because raycasts and draw list builds use the same walk; they would otherwise
  // mark a control shown since the last frame as already seen.
  noteShown_ = false;
}

void UiSystem::Shutdown() { pressed_.Reset(); }

}  // namespace engine
