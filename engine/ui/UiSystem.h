// Runs the screen UI: routes the pointer to controls, keeps the layout current and builds the draw list.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/LocalRect.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Input;
class Scene;
class UiControl;

/// A scene system (owned by the scene, published as its UiSystem service; see Install). The UI is every
/// object under an active, enabled Canvas. Draw order: canvases by sortOrder, then within a canvas parents
/// before their children and earlier siblings before later ones; so later siblings and children are on top,
/// and a hit test takes the last raycast target in that order that contains the pointer. Inactive objects,
/// and disabled images and texts, are neither drawn nor hit.
///
/// Per frame the host calls ProcessInput after it has applied the frame's input (device or script) and before
/// Scene::RunFrame, so the frame's physics steps already know whether the press belongs to the UI; test
/// fixtures that feed a pointer call it in the same place, so they play the host's order. A button clicks on
/// release (see Button). A new press goes to no control that was hidden when the last frame ended (see
/// UiControl). The Frame hook re-lays the UI out after the frame's tweens, so positions
/// read between frames (the scene dump, the renderer) are current.
class UiSystem final : public SceneSystem {
 public:
  explicit UiSystem(Scene& scene);
  /// Adds a UiSystem to `scene` and returns it.
  static UiSystem& Install(Scene& scene);

  /// The drawable size in pixels that every canvas lays out for; 540x960 until the host says otherwise.
  Vec2 screenSize() const { return screen_; }
  /// Host: the drawable size, at start and whenever the window changes. Applies to every canvas now (active
  /// or not) and to canvases created later. Sizes below one pixel (a minimised window) are ignored.
  void SetScreenSize(Vec2 pixels);

  /// The frame's input routing, once per frame before Scene::RunFrame: hands a new press to the control under
  /// the pointer, the held pointer's moves to the control that has the press, and the release to it; then
  /// blocks the game's view of the pointer (Input::SetPointerBlocked) while PointerOverUi, so game code
  /// reading the pointer never sees a press that a control took.
  void ProcessInput();
  /// The current press landed on the UI (a raycast target), so the game must not also act on it: true from
  /// the press until the release has been seen by a physics step (so a tap inside a frame that has no step
  /// still covers the next step, which is the one that sees its edges). A press that begins off the UI is
  /// never taken over by a control it slides onto.
  bool PointerOverUi() const { return consumed_; }
  /// The control that has the current press, or nullptr.
  UiControl* PressedControl() const { return pressed_.Get(); }

  /// The topmost raycast target at `screen` (pixels, bottom-left origin), or nullptr. Lays the UI out first.
  GameObject* Raycast(Vec2 screen);
  /// The control a press at `screen` would go to, or nullptr.
  UiControl* ControlAt(Vec2 screen);
  /// The first button in draw order whose object is named `name`, on any canvas, hidden ones included (so a
  /// click on a hidden button can be ignored instead of reported as unknown). nullptr when there is none.
  Button* FindButton(std::string_view name) const;

  /// Lays out every object under every canvas, hidden ones included.
  void Layout();
  /// Replaces `out` with this frame's draw list (lays the UI out first). Reuses `out`'s storage.
  void BuildDrawList(std::vector<UiDrawItem>& out);
  std::vector<UiDrawItem> BuildDrawList();

  void Frame(float deltaTime) override;
  void Shutdown() override;

 private:
  struct Target {
    GameObject* object;
    ScreenRect rect;
  };
  std::vector<Canvas*> Canvases() const;
  void Pass(std::vector<UiDrawItem>* draw, std::vector<Target>* targets);
  void Walk(GameObject& object, const LocalRect& parent, bool visible, std::vector<UiDrawItem>* draw,
            std::vector<Target>* targets);
  // Draw items and the hit target of one shown object.
  static void Collect(GameObject& object, const LocalRect& rect, std::vector<UiDrawItem>* draw,
                      std::vector<Target>* targets);
  GameObject* Topmost(Vec2 screen) const;
  static UiControl* HandlerFor(GameObject* hit);
  void Route(const Input& in);
  void Press(Vec2 at);
  void Drag(Vec2 at);
  void Release(Vec2 at);

  Scene& scene_;
  Vec2 screen_{540, 960};
  Ref<UiControl> pressed_;
  Vec2 pressPosition_{};
  bool pressActive_ = false;
  bool consumed_ = false;
  bool noteShown_ = false;  // the end-of-frame layout notes which controls were on the screen
  std::int64_t releaseStep_ = 0;
  std::vector<Target> targets_;  // scratch for hit tests, kept to reuse its storage
};

}  // namespace engine
