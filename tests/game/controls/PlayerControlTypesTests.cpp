// The motion schemes on a real scene: bodies moved in physics steps, plain objects in
// frames, from pointer input.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"
#include "engine/ui/UiSystem.h"
#include "game/controls/PlayerControlTypes.h"
#include "game/controls/TestMotion.h"
#include "tests/support/PointerFrame.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Force = game::PlayerControlTypes::ForceApplyType;
using Motion = game::PlayerControlTypes::MotionType;

constexpr float Dt = 1.0f / 60.0f;
constexpr float Fdt = 0.02f;
// On the 540x960 reference screen these many pixels are a thousandth of the width and of the height.
constexpr float PxX = 0.54f;
constexpr float PxY = 0.96f;

/// Runs `onFrame` in its per-frame call and `onStep` in each physics step, as game code would.
class Driver : public game::PlayerControlTypes {
 public:
  std::function<void(Driver&)> onFrame, onStep;
  void OnFrame() override {
    if (onFrame) onFrame(*this);
  }
  void OnStep() override {
    if (onStep) onStep(*this);
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    engine::GameObject& ball = scene.CreateObject("Ball");
    ball.transform().SetPosition({0, 50, 0});
    ball.AddComponent<engine::SphereCollider>();
    body = &ball.AddComponent<engine::RigidBody>();
    physics.SyncNow();
    driver = &scene.CreateObject("Driver").AddComponent<Driver>();
    box = &scene.CreateObject("Box");
  }

  /// One frame with the pointer at `at`, held or not.
  void Frame(Vec2 at, bool held = true, float dt = Dt) { support::RunPointerFrame(scene, at, held, dt); }
  /// Runs `scheme` on the body in the next physics step (a frame of exactly one step with the pointer at
  /// `at`), and returns the body's velocity just before and just after the call.
  std::pair<Vec3, Vec3> StepWith(Vec2 at, std::function<void(Driver&)> scheme, Vec3 start = {}) {
    std::pair<Vec3, Vec3> seen;
    driver->onStep = [&](Driver& d) {
      body->SetVelocity(start);
      seen.first = body->velocity();
      scheme(d);
      seen.second = body->velocity();
    };
    Frame(at, true, Fdt);
    driver->onStep = nullptr;
    return seen;
  }

  engine::Scene scene;
  engine::PhysicsSystem& physics = scene.AddSystem<engine::PhysicsSystem>();
  engine::RigidBody* body = nullptr;
  Driver* driver = nullptr;
  engine::GameObject* box = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ControlsTest, SwipesSetEachAxisFromThePointersMovementSinceTheLastFrame) {
  // 54 px right and 96 px up in one frame: 100 thousandths of the screen each way; s 0.5 and force 2 keep
  // that 100, and one step of 0.02 s turns it into 2 units per second.
  struct Row {
    const char* name;
    std::function<void(Driver&, engine::RigidBody&)> call;
    Vec3 expected;  // from a start velocity of (5, -4, 7)
  };
  const Row rows[] = {
      {"SwipeVertical",
       [](Driver& d, engine::RigidBody& b) { d.SwipeVertical(b, 2, 10, 10, 0.5f, 0.5f); },
       {5, -2, 2}},
      {"SwipeHorizontal",
       [](Driver& d, engine::RigidBody& b) { d.SwipeHorizontal(b, 2, 10, 10, 0.5f, 0.5f); },
       {2, -2, 7}},
      {"SwipeFree",
       [](Driver& d, engine::RigidBody& b) { d.SwipeFree(b, 2, 10, 10, 10, 0.5f, 0.5f); },
       {2, -2, 2}},
      {"SwipeFree limited",
       [](Driver& d, engine::RigidBody& b) { d.SwipeFree(b, 2, 1.5f, 1, 0.5f, 0.5f, 0.5f); },
       {1.5f, -1, 0.5f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Frame({100, 100}, true, Fdt);
    auto [before, after] = StepWith({154, 196}, [&](Driver& d) { row.call(d, *body); }, {5, -4, 7});
    ExpectNear(before, {5, -4, 7});
    ExpectNear(after, row.expected);
  }
}

TEST_F(ControlsTest, TheSwipeMovementIsMeasuredAgainstTheScreensSize) {
  engine::UiSystem::Install(scene).SetScreenSize({1080, 1920});
  Frame({100, 100}, true, Fdt);
  auto [before, after] = StepWith({154, 196}, [&](Driver& d) { d.SwipeFree(*body, 1, 10, 10, 10, 0, 1); });
  ExpectNear(after, {1, 0, 1});  // 50 thousandths of this screen: half what the reference screen gives
  // A frame without movement swipes nothing.
  std::tie(before, after) = StepWith({154, 196}, [&](Driver& d) { d.SwipeFree(*body, 1, 10, 10, 10, 0, 1); });
  ExpectNear(after, Vec3::Zero());
}

TEST_F(ControlsTest, TheVerticalTermKeepsStopsOrAddsTheBodysOwnSpeed) {
  struct Row {
    const char* name;
    std::function<void(Driver&, engine::RigidBody&, Vec2&)> call;
    float expectedY;  // from a vertical speed of -4
  };
  const Row rows[] = {
      {"coefficient 1 keeps it",
       [](Driver& d, engine::RigidBody& b, Vec2&) { d.SwipeVertical(b, 1, 10, 10, 1, 1); }, -4},
      {"coefficient 1 keeps it within the limit",
       [](Driver& d, engine::RigidBody& b, Vec2&) { d.SwipeVertical(b, 1, 3, 10, 1, 1); }, -3},
      {"coefficient 0 stops it",
       [](Driver& d, engine::RigidBody& b, Vec2& p) {
         d.MoveHorizontal(b, 1, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, 0, 1);
       },
       0},
      {"the joystick with 0 keeps it",
       [](Driver& d, engine::RigidBody& b, Vec2& p) {
         d.Joystick(b, 1, 1, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, 10, 0, 1);
       },
       -4},
      {"the joystick with 1 doubles it",
       [](Driver& d, engine::RigidBody& b, Vec2& p) {
         d.Joystick(b, 1, 1, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, 10, 1, 1);
       },
       -8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vec2 press{200, 200};
    auto [before, after] = StepWith({200, 200}, [&](Driver& d) { row.call(d, *body, press); }, {0, -4, 0});
    EXPECT_NEAR(after.y, row.expectedY, 1e-4);
  }
}

TEST_F(ControlsTest, DragsFollowTheOffsetFromThePressPoint) {
  struct Row {
    const char* name;
    Force force;
    Vec2 pointer;  // the press point is (270, 480)
    float expectedX;
  };
  // Force 100 over a 0.02 s step: a unit direction gives 2.
  const Row rows[] = {
      {"unit, near", Force::PermanentLength, {275, 480}, 2},
      {"unit, far", Force::PermanentLength, {530, 480}, 2},
      {"unit, left", Force::PermanentLength, {10, 480}, -2},
      {"unit, no offset", Force::PermanentLength, {270, 480}, 0},
      {"scaled", Force::DependsOnSwipe, {270 + 5 * PxX, 480}, 5 * 100 * Fdt},
      {"unknown kind", static_cast<Force>(7), {530, 480}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Vec2 press{270, 480};
    auto [before, after] =
        StepWith(row.pointer,
                 [&](Driver& d) {
                   d.MoveHorizontal(*body, 100, press, row.force, Motion::Infinitely, 1000, 10, 1, 1);
                 },
                 {0, 0, 9});
    EXPECT_NEAR(after.x, row.expectedX, 1e-4);
    EXPECT_NEAR(after.z, 9, 1e-4);  // a horizontal drag leaves z alone
  }
  Vec2 press{270, 480};
  auto [before, after] = StepWith({270, 480 + 960},
                                  [&](Driver& d) {
                                    d.MoveVertical(*body, 100, press, Force::PermanentLength,
                                                   Motion::Infinitely, 10, 1000, 1, 1);
                                  },
                                  {9, 0, 0});
  ExpectNear(after, {9, 0, 2});
}

TEST_F(ControlsTest, TheJoystickAddsItsDirectionToTheBodysVelocity) {
  Vec2 press{270, 480};
  // An offset of (3, 4) thousandths: a unit direction (0.6, 0.8); forces 50 across and 100 up the screen.
  auto [before, after] = StepWith({270 + 3 * PxX, 480 + 4 * PxY},
                                  [&](Driver& d) {
                                    d.Joystick(*body, 100, 50, press, Force::PermanentLength,
                                               Motion::Infinitely, 10, 10, 10, 0, 1);
                                  },
                                  {1, 0, 2});
  ExpectNear(after, {1 + 0.6f * 50 * Fdt, 0, 2 + 0.8f * 100 * Fdt});
  std::tie(before, after) = StepWith({270 + 3 * PxX, 480 + 4 * PxY},
                                     [&](Driver& d) {
                                       d.Joystick(*body, 100, 50, press, Force::PermanentLength,
                                                  Motion::Infinitely, 1.2f, 10, 2.5f, 0, 1);
                                     },
                                     {1, 0, 2});
  ExpectNear(after, {1.2f, 0, 2.5f});
}

TEST_F(ControlsTest, APressPointKeptForeverKeepsMovingOneThatFollowsStopsAfterOneCall) {
  for (Motion motion : {Motion::Infinitely, Motion::DependsOnFingerMotion}) {
    SCOPED_TRACE(motion == Motion::Infinitely ? "Infinitely" : "DependsOnFingerMotion");
    box->transform().SetPosition(Vec3::Zero());
    Vec2 press{270, 480};
    float lastX = 0;
    std::vector<float> steps;
    driver->onFrame = [&](Driver& d) {
      d.MoveHorizontal(*box, 60, press, Force::PermanentLength, motion, 10, 10, 0, 1);
      steps.push_back(box->transform().position().x - lastX);
      lastX = box->transform().position().x;
    };
    for (int i = 0; i < 3; ++i) Frame({400, 480});  // held still, away from the press point
    driver->onFrame = nullptr;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 60 * Dt, 1e-5);
    if (motion == Motion::Infinitely) {
      EXPECT_NEAR(steps[2], 60 * Dt, 1e-5);
      EXPECT_EQ(press, (Vec2{270, 480}));
    } else {
      EXPECT_NEAR(steps[1], 0, 1e-6);
      EXPECT_NEAR(steps[2], 0, 1e-6);
      EXPECT_EQ(press, (Vec2{400, 480}));
    }
  }
}

TEST_F(ControlsTest, PlainObjectsStepByTheFrameButTheVerticalDragByThePhysicsStep) {
  // 30 frames a second, so the frame (1/30 s) and the physics step (0.02 s) differ.
  const float frame = 1.0f / 30.0f;
  struct Row {
    const char* name;
    std::function<void(Driver&, engine::GameObject&, Vec2&)> call;
    Vec3 expected;  // one call, pointer 10 thousandths right and up of the press point
  };
  const Row rows[] = {
      {"MoveHorizontal",
       [](Driver& d, engine::GameObject& o, Vec2& p) {
         d.MoveHorizontal(o, 3, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, -6, 1);
       },
       {10 * 3 * frame, -6 * frame, 0}},
      {"MoveVertical",
       [](Driver& d, engine::GameObject& o, Vec2& p) {
         d.MoveVertical(o, 3, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, -6, 1);
       },
       {0, -6 * frame, 10 * 3 * Fdt}},
      {"Joystick",
       [](Driver& d, engine::GameObject& o, Vec2& p) {
         d.Joystick(o, 3, 2, p, Force::DependsOnSwipe, Motion::Infinitely, 10, 10, 10, -6, 1);
       },
       {10 * 2 * frame, -6 * frame, 10 * 3 * frame}},
      {"Joystick, each step limited",
       [](Driver& d, engine::GameObject& o, Vec2& p) {
         d.Joystick(o, 3, 2, p, Force::DependsOnSwipe, Motion::Infinitely, 0.1f, 0.05f, 0.2f, -6, 1);
       },
       {0.1f, -0.05f, 0.2f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    box->transform().SetPosition({1, 2, 3});
    Vec2 press{100, 100};
    driver->onFrame = [&](Driver& d) { row.call(d, *box, press); };
    Frame({100 + 10 * PxX, 100 + 10 * PxY}, true, frame);
    driver->onFrame = nullptr;
    ExpectNear(box->transform().position(), Vec3{1, 2, 3} + row.expected);
  }
}

TEST_F(ControlsTest, ThePointerAxesAreTheMovementSinceTheLastFrameForEveryStepOfTheFrame) {
  engine::Input& axes = scene.input();
  Frame({100, 100});
  std::vector<Vec2> seen;
  driver->onStep = [&](Driver&) { seen.push_back({axes.Axis("Mouse X"), axes.Axis("Mouse Y")}); };
  driver->onFrame = [&](Driver&) { seen.push_back({axes.Axis("Mouse X"), axes.Axis("Mouse Y")}); };
  Frame({130, 90}, true, 2 * Fdt);  // two steps, then the frame
  ASSERT_EQ(seen.size(), 3u);
  for (Vec2 s : seen) EXPECT_EQ(s, (Vec2{30, -10}));
  seen.clear();
  Frame({130, 90}, true, Fdt);
  ASSERT_EQ(seen.size(), 2u);
  for (Vec2 s : seen) EXPECT_EQ(s, (Vec2{0, 0}));
}

TEST_F(ControlsTest, TestMotionRecordsThePointerWhereAPressBegins) {
  auto& motion = scene.CreateObject("Tester").AddComponent<game::TestMotion>();
  Frame({10, 10}, false);
  Frame({120, 340}, true);
  EXPECT_EQ(motion.PressPoint(), (Vec2{120, 340}));
  Frame({300, 500}, true);  // dragging does not move it
  Frame({300, 500}, false);
  EXPECT_EQ(motion.PressPoint(), (Vec2{120, 340}));
  // A press that an on-screen control takes is not a press of the object.
  scene.input().BeginFrame();
  scene.input().SetPointer({50, 60}, true);
  scene.input().SetPointerBlocked(true);
  scene.RunFrame(Dt);
  EXPECT_EQ(motion.PressPoint(), (Vec2{120, 340}));
}

}  // namespace
