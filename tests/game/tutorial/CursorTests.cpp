// The touch markers: the hand cursor that follows and tilts, and the ring-and-knob finger marker.
#include "TutorialFixture.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/AssetError.h"
#include "engine/ui/UiImage.h"
#include "game/tutorial/FingerDirection.h"
#include "game/tutorial/HandCursor.h"

namespace tutorialtest {
namespace {

using engine::Vec2;
using engine::Vec3;

// On a canvas: a hand cursor resting at 30 degrees, and a finger marker whose knob may go 50 pixels from the
// ring's centre.
const std::string MarkersJson = R"({
 "name": "Markers", "components": [{"type": "Canvas"}],
 "children": [
  {"name": "Hand", "rotation": [0, 0, 30], "position": [0, 0, 4],
   "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false},
                  {"type": "HandCursor"}]},
  {"name": "Ring", "active": false,
   "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}],
   "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]},
                                                {"type": "Image", "raycastTarget": false}]}]},
  {"name": "Marker", "components": [{"type": "FingerDirection", "internalCircle": "@Ring/Knob",
                                     "externalCircle": "@Ring", "maxLengthFromCenter": 50}]}]
})";

class MarkersTest : public SceneTest {
 protected:
  void SetUp() override {
    engine::GameObject& root = Load(MarkersJson);
    hand = root.FindChild("Hand");
    ring = root.FindChild("Ring");
    knob = ring->FindChild("Knob");
    marker = root.FindChild("Marker")->GetComponent<game::FingerDirection>();
    Frame({0, 0}, false);
  }
  /// Down and up inside one frame.
  void TapWithinFrame(Vec2 at) {
    scene.input().BeginFrame();
    scene.input().SetPointer(at, true);
    scene.input().SetPointer(at, false);
    RunFrame();
  }
  void HoldFor(Vec2 at, double seconds) {
    for (int frames = int(seconds / Dt + 0.5); frames > 0; --frames) Frame(at, true);
  }
  void LiftFor(Vec2 at, double seconds) {
    for (int frames = int(seconds / Dt + 0.5); frames > 0; --frames) Frame(at, false);
  }
  float HandAngle() const { return engine::WrapAngle(hand->transform().eulerAngles().z); }

  engine::GameObject* hand = nullptr;
  engine::GameObject* ring = nullptr;
  engine::GameObject* knob = nullptr;
  game::FingerDirection* marker = nullptr;
};

TEST_F(MarkersTest, TheHandCursorFollowsThePointerOnItsCanvasKeepingItsDepth) {
  Frame({100, 200}, false);
  ExpectNear(hand->transform().position(), {100, 200, 4});
  Frame({300, 50}, true);
  ExpectNear(hand->transform().position(), {300, 50, 4});
}

TEST_F(MarkersTest, TheHandCursorTiltsWhilePressedAndReturnsOnRelease) {
  HoldFor({100, 100}, 0.15);
  EXPECT_NEAR(HandAngle(), 40, 1e-3);
  LiftFor({100, 100}, 0.15);
  EXPECT_NEAR(HandAngle(), 30, 1e-3);
}

TEST_F(MarkersTest, APressAndReleaseInOneFrameStartBothTurnsPressFirst) {
  TapWithinFrame({100, 100});
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  LiftFor({100, 100}, 0.15);
  // The release turn began second, so it has the last word: the hand ends at rest, not tilted.
  EXPECT_NEAR(HandAngle(), 30, 1e-3);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(MarkersTest, APressShowsTheRingThereAndTheKnobFollowsWithinReach) {
  struct Row {
    Vec2 move;
    Vec3 knob;
  };
  const Row rows[] = {
      {{10, 0}, {10, 0, 0}},    // well inside
      {{30, 40}, {30, 40, 0}},  // exactly at the reach: unchanged
      {{60, 80}, {30, 40, 0}},  // beyond: cut to the reach in the same direction
      {{-300, 0}, {-50, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.move.x) + ", " + std::to_string(row.move.y));
    const Vec2 press{200, 300};
    Frame(press, true);
    EXPECT_TRUE(ring->activeSelf());
    ExpectNear(ring->transform().position(), {200, 300, 0});
    ExpectNear(knob->transform().localPosition(), Vec3::Zero());
    Frame(press + row.move, true);
    ExpectNear(knob->transform().localPosition(), row.knob);
    ExpectNear(ring->transform().position(), {200, 300, 0});
    Frame(press + row.move, false);
    EXPECT_FALSE(ring->activeSelf());
    ExpectNear(knob->transform().localPosition(), Vec3::Zero());
  }
}

TEST_F(MarkersTest, TheKnobKeepsTheDepthOfItsOffsetOnlyWithinReach) {
  Frame({200, 300}, true);
  ring->transform().SetPosition({200, 300, 5});
  Frame({230, 340}, true);  // 50 across: within reach, used as it is
  ExpectNear(knob->transform().localPosition(), {30, 40, -5});
  Frame({260, 380}, true);  // 100 across: cut to the reach, in the screen plane
  ExpectNear(knob->transform().localPosition(), {30, 40, 0});
}

TEST_F(MarkersTest, TheFingerMarkerSwitchedOffTouchesNeitherRingNorKnob) {
  Frame({200, 300}, true);
  Frame({220, 300}, true);
  marker->useFingerDirection = false;
  Frame({260, 300}, true);
  ExpectNear(knob->transform().localPosition(), {20, 0, 0});
  Frame({260, 300}, false);
  EXPECT_TRUE(ring->activeSelf());
  ExpectNear(knob->transform().localPosition(), {20, 0, 0});

  Frame({400, 400}, true);  // a new press while off
  ExpectNear(ring->transform().position(), {200, 300, 0});
}

TEST_F(MarkersTest, ANegativeReachIsALoadErrorNamingFileAndField) {
  std::string json = MarkersJson;
  json.replace(json.find("\"maxLengthFromCenter\": 50"), 25, "\"maxLengthFromCenter\": -1");
  try {
    Load(json, "markers.json");
    ADD_FAILURE() << "loaded";
  } catch (const engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("markers.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("maxLengthFromCenter"), std::string::npos) << e.what();
  }
}

// Off a canvas the hand is a world object: it goes under the pointer at its own distance from the camera.
using WorldCursorTest = SceneTest;

TEST_F(WorldCursorTest, TheHandCursorStaysUnderThePointerAtItsOwnDepth) {
  engine::GameObject& root = Load(R"({"name": "World", "children": [
    {"name": "Eye", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Hand", "position": [1, 1, 5], "components": [{"type": "HandCursor", "_camera": "@Eye"}]}]})");
  const engine::Camera& camera = *root.FindChild("Eye")->GetComponent<engine::Camera>();
  const engine::Transform& hand = root.FindChild("Hand")->transform();
  for (Vec2 pointer : {Vec2{400, 700}, Vec2{20, 30}, Vec2{270, 480}}) {
    Frame(pointer, false);
    engine::ScreenPoint seen = camera.WorldToScreenPoint(hand.position());
    EXPECT_NEAR(seen.pixels.x, pointer.x, 0.01f);
    EXPECT_NEAR(seen.pixels.y, pointer.y, 0.01f);
    EXPECT_NEAR(hand.position().z, 5, 1e-4);
  }
}

}  // namespace
}  // namespace tutorialtest
