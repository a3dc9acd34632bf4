// What a stroke leaves behind in the corners of drawing: the last drop of ink, a lone dot.
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/UIMediator.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using DrawingFaultTest = ScenarioTest;

namespace {}  // namespace

TEST_F(DrawingFaultTest, AStrokeBegunOnTheLastDropOfInkLeavesNoAnchor) {
  level_ = "levels/workshop.json";
  // The standard vehicle, the gauge then brought down to its last drop, and a second press below the body.
  std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
                       StandardStroke + R"(,"frames":60}
{"frame":90,"dragWorld":[[0,0.9,0.2],[0,0.6,0.3]],"frames":5})";
  size_t hidden = 0, handedOver = 0;
  Run(script, 90 + 400, false, [&](app::GameHost& h) {
    if (h.FrameIndex() == 89) game::ServiceLocator::UIMediator()->DrawLineSlider()->SetValue(0.1f);
    if (h.FrameIndex() != 90 + 400) return;
    auto* input = game::ServiceLocator::InputController();
    handedOver = input->SphereConnectors.size();
    for (auto* s : AllOf<game::SphereConnector>(h.scene()))
      if (s->Rb && s->Rb->IsKinematic() && s->MeshRenderer() && !s->MeshRenderer()->enabled()) ++hidden;
  });
  EXPECT_GT(handedOver, 4u);
  EXPECT_EQ(hidden, 0u) << "a sphere was left kinematic and unseen in the vehicle";
}

TEST_F(DrawingFaultTest, ALoneDotLandsAndLiesOnTheGroundUntied) {
  level_ = "levels/workshop.json";
  // The vehicle, and a dot well behind it that touches nothing.
  std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
                       StandardStroke + R"(,"frames":60}
{"frame":80,"dragWorld":[[0,2.0,-3.5]],"frames":1}
{"frame":90,"click":"startGameButton"})";
  engine::Vec3 dot{};
  size_t joints = 1;
  const long handOver = 90, later = handOver + 5 * 60;
  Run(script, later, false, [&](app::GameHost& h) {
    if (h.FrameIndex() != later) return;
    for (auto* s : AllOf<game::SphereConnector>(h.scene()))
      if (s->transform().position().z < -3) {
        dot = s->transform().position();
        std::vector<engine::HingeJoint*> js;
        s->gameObject().GetComponentsInChildren(js, true);
        joints = js.size() + s->JointHolders.size();
      }
  });
  EXPECT_NEAR(dot.y, 0.32f, 0.1f) << "the dot rests on the ground (collider radius 0.32)";
  EXPECT_EQ(joints, 0u);
}
