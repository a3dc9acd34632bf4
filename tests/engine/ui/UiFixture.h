// A headless scene with a UiSystem, a canvas and a pointer driven one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/PointerFrame.h"

namespace uitest {

/// Calls `onStep` in every physics step: how a test sees what the game's step code would see.
class StepProbe : public engine::Component {
 public:
  std::function<void()> onStep;
  void OnStep() override {
    if (onStep) onStep();
  }
};

struct RectSpec {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 position{};
  engine::Vec2 sizeDelta{100, 100};
};

class UiTest : public ::testing::Test {
 protected:
  static constexpr float Dt = 1.0f / 60.0f;

  /// A root canvas; with `match` in 0..1 it gets a CanvasScaler for the 540x960 reference.
  engine::GameObject& MakeCanvas(engine::Vec2 screen = {540, 960}, float match = -1, int sortOrder = 0) {
    engine::GameObject& o = scene.CreateObject("Canvas");
    engine::Canvas& c = o.AddComponent<engine::Canvas>();
    c.sortOrder = sortOrder;
    if (match >= 0) o.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = match;
    ui.SetScreenSize(screen);
    return o;
  }

  engine::RectTransform& MakeRect(const std::string& name, engine::GameObject& parent,
                                  const RectSpec& layout) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(layout.anchorMin, layout.anchorMax);
    rt.SetPivot(layout.pivot);
    rt.SetSizeDelta(layout.sizeDelta);
    rt.SetAnchoredPosition(layout.position);
    return rt;
  }

  /// A centred, `size`-sized image whose centre is `centre` canvas units from the parent's centre.
  engine::GameObject& MakeImage(const std::string& name, engine::GameObject& parent, engine::Vec2 centre,
                                engine::Vec2 size, engine::Color color = {}) {
    engine::RectTransform& rt =
        MakeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
    rt.gameObject().AddComponent<engine::UiImage>().color = color;
    return rt.gameObject();
  }

  /// An image with a Button whose clicks are counted in clicks[name].
  engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, engine::Vec2 centre,
                             engine::Vec2 size = {100, 60}) {
    engine::GameObject& o = MakeImage(name, parent, centre, size);
    auto& b = o.AddComponent<engine::Button>();
    b.onClick.Add(
        &b, [this, name] { ++clicks[name]; }, &b);
    clicks[name];
    return b;
  }

  /// One frame with the pointer at `at` (screen pixels, bottom-left origin), held or not,
  /// fed as the host does.
  void Frame(engine::Vec2 at, bool held, float dt = Dt) { support::RunPointerFrame(scene, at, held, dt); }
  /// The host's part of a frame once the input is applied: the UI first, then the game with the UI's presses
  /// hidden from it.
  void RunFrame(float dt = Dt) { support::RunRoutedFrame(scene, dt); }
  void Press(engine::Vec2 at) { Frame(at, true); }
  void Lift(engine::Vec2 at) { Frame(at, false); }
  void Tap(engine::Vec2 at) {
    Press(at);
    Lift(at);
  }
  /// Down and up inside one frame, as a quick touch polled once.
  void TapWithinFrame(engine::Vec2 at, float dt = Dt) {
    scene.input().BeginFrame();
    scene.input().SetPointer(at, true);
    scene.input().SetPointer(at, false);
    RunFrame(dt);
  }

  engine::Scene scene;
  engine::UiSystem& ui = engine::UiSystem::Install(scene);
  std::map<std::string, int> clicks;
};

inline void ExpectRect(const engine::ScreenRect& r, float x, float y, float w, float h, float tol = 1e-3f) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.w, w, tol);
  EXPECT_NEAR(r.h, h, tol);
}

}  // namespace uitest
