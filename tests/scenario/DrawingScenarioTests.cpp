// Drawing a vehicle and driving it, played headless: strokes, spheres, joints, wheels, the launch.
#include <cmath>

#include <map>
#include <set>
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/RigidBody.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Line.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/UIMediator.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

namespace {

// The drawing view looks at the vehicle from its side: z runs left (rear) to right (front) on screen.
// Body at y 1.0..1.5, z -0.55..0.55; wheel spawners at y 0.45, z -1.15 (rear) and 1.15 (front).
const std::string StrokeAcrossBothSpawners =
    R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
    StandardStroke + R"(,"frames":60}
{"frame":80,"click":"startGameButton"})";
constexpr long LaunchEnds = 80 + 3000 * 60 / 1000 + 1;  // the start-game frame plus the settling delay

engine::Vec3 Centre(engine::Scene& scene) {
  auto body = AllOf<game::PlayerConnectedPart>(scene);
  return body.empty() ? engine::Vec3{} : body.front()->transform().position();
}

// Drawing and driving alone: the workshop arena has the body, the spawners and the walls, and no enemy.
class DrawingTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    level_ = "levels/workshop.json";
  }
};

}  // namespace

TEST_F(DrawingTest, StrokeAcrossBothSpawnersHoldsTheWheelsAndDrivesForward) {
  engine::Vec3 before{}, after{};
  std::string script = std::string(StrokeAcrossBothSpawners) + "\n" + R"({"frame":300,"joystick":[0,1]})";
  Events run = Run(script, 480, false, [&](app::GameHost& h) {
    long f = h.FrameIndex();
    if (f == 300) before = Centre(h.scene());
    if (f == 480) after = Centre(h.scene());
  });
  const Json* vehicle = First(run, "vehicle");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(Field(*vehicle, "wheels"), 4);
  EXPECT_GT(Field(*vehicle, "spheres").get<int>(), 4);
  EXPECT_EQ(FrameOf(run, "event", "name", "OnFailed"), -1);
  EXPECT_GE(after.z - before.z, 4.0f) << "moved " << after.z - before.z;
  EXPECT_LT(std::fabs(after.x - before.x), 1.0f);
}

TEST_F(DrawingTest, JoystickHeldLeftTurnsLeft) {
  engine::Vec3 start{}, mid{}, end{};
  std::string script = std::string(StrokeAcrossBothSpawners) + "\n" + R"({"frame":300,"joystick":[0,1]}
{"frame":360,"joystick":[-1,1]})";
  Run(script, 480, false, [&](app::GameHost& h) {
    long f = h.FrameIndex();
    if (f == 300) start = Centre(h.scene());
    if (f == 360) mid = Centre(h.scene());
    if (f == 480) end = Centre(h.scene());
  });
  engine::Vec3 heading = (mid - start).Normalized(), turned = (end - mid).Normalized();
  // Facing +z, left is -x: the cross product's y says which way the path bent.
  EXPECT_LT(engine::Cross(heading, turned).y, -0.2f)
      << "heading " << heading.x << "," << heading.z << " then " << turned.x << "," << turned.z;
}

TEST_F(DrawingTest, StrokeThatReachesNoWheelFailsWhenTheWheelsSettle) {
  Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.3,-0.4],[0,2.6,-0.4],[0,2.6,0.4]],"frames":30}
{"frame":60,"click":"startGameButton"})",
                   300);
  long playing = FrameOf(run, "phase", "phase", "Playing");
  ASSERT_GT(playing, 0);
  EXPECT_EQ(FrameOf(run, "event", "name", "OnFailed"), playing);  // the same frame as the launch resumes
  EXPECT_EQ((*First(run, "vehicle"))["wheels"], 0);
  size_t dropped = 0;
  for (const auto& e : Of(run, "wheel")) dropped += e["frame"] == playing;
  EXPECT_EQ(dropped, 4u);
}

TEST_F(DrawingTest, EmptyingTheGaugeStartsDrivingFromInsideTheDrawingStep) {
  // A long zig-zag: more ink than the gauge holds.
  std::string path;
  for (int i = 0; i < 12; ++i)
    path += std::string(i ? "," : "") + "[0," + (i % 2 ? "3.8" : "0.9") + "," +
            std::to_string(-1.6 + 0.28 * i) + "]";
  std::vector<std::string> names;
  float inkAtLaunch = -1;
  long launchFrame = -1;
  Events run = RunUntil(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[)" +
                            path + R"(],"frames":400})",
                        420, false, [&](app::GameHost& h, const Events& log) {
                          // The launch: drawing ends, the vehicle waits to settle.
                          if (launchFrame < 0 && FrameOf(log, "phase", "phase", "None") >= 0) {
                            launchFrame = h.FrameIndex();
                            inkAtLaunch = game::ServiceLocator::UIMediator()->DrawLineSlider()->value();
                            for (auto* s : AllOf<game::SphereConnector>(h.scene()))
                              names.push_back(s->gameObject().name());
                          }
                          return false;
                        });
  ASSERT_GT(launchFrame, 10);
  EXPECT_LT(launchFrame, 410) << "the gauge ran dry before the stroke ended";
  auto raised = Raised(run);
  ASSERT_NE(std::find(raised.begin(), raised.end(), "OnPlaying"), raised.end());
  EXPECT_LE(inkAtLaunch, 0.1f + 1e-4f);
  // Sphere k of the stroke is named Connector<k>, counting the midpoint spheres, which
  // keep their default name.
  std::set<int> indices;
  int midpoints = 0;
  for (const auto& n : names) {
    if (n == "SphereConnector")
      ++midpoints;
    else {
      ASSERT_EQ(n.rfind("Connector", 0), 0u) << n;
      indices.insert(std::stoi(n.substr(9)));
    }
  }
  ASSERT_TRUE(indices.count(0));
  // Each name counts the spheres before its step, so a step that added a midpoint skips one number.
  int highest = *indices.rbegin();
  int total = int(indices.size()) + midpoints;
  EXPECT_TRUE(total == highest + 1 || total == highest + 2)
      << total << " spheres, highest Connector" << highest;
  EXPECT_GT(midpoints, 0);
  EXPECT_GE(int(names.size()), 34);  // 3.5 of ink at 0.1 a sphere, plus the midpoints
}

TEST_F(DrawingTest, ConsecutiveSpheresGetOneJointLyingOnTheEarlierSphere) {
  int pairs = 0;
  Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,2.5,-1],[0,2.5,1]],"frames":30})",
      60, false, [&](app::GameHost& h) {
        if (h.FrameIndex() != 59) return;
        auto lines = AllOf<game::Line>(h.scene());
        ASSERT_EQ(lines.size(), 1u);
        const auto& spheres = lines[0]->Spheres();
        auto jointsOn = [](game::SphereConnector* from, game::SphereConnector* to) {
          std::vector<engine::HingeJoint*> js;
          from->gameObject().GetComponentsInChildren(js);
          return std::count_if(js.begin(), js.end(),
                               [to](auto* j) { return j->connectedBody.Get() == to->Rb.Get(); });
        };
        for (size_t i = 1; i < spheres.size(); ++i) {
          game::SphereConnector* earlier = spheres[i - 1].Get();
          game::SphereConnector* later = spheres[i].Get();
          ASSERT_EQ(later->Neighborn(), earlier);  // along the stroke, midpoint spheres included
          EXPECT_EQ(jointsOn(earlier, later), 1) << i;
          EXPECT_EQ(jointsOn(later, earlier), 0) << i;
          EXPECT_TRUE(earlier->IsConnectedTo(later));
          ++pairs;
        }
      });
  EXPECT_GE(pairs, 3);
}

TEST_F(DrawingTest, LaunchRunsFirstOnPlaying) {
  Events run = Run(StrokeAcrossBothSpawners, 100);
  size_t raisedAt = 0;
  for (size_t i = 0; i < run.size(); ++i)
    if (run[i]["type"] == "event" && run[i]["name"] == "OnPlaying") raisedAt = i;
  ASSERT_GT(raisedAt, 0u);
  ASSERT_LT(raisedAt + 1, run.size());
  EXPECT_EQ(run[raisedAt + 1]["type"], "phase");
  EXPECT_EQ(run[raisedAt + 1]["phase"], "None");
}

TEST_F(DrawingTest, RestartDuringDrawingLeavesNothingBehind) {
  size_t lines = 1, spheres = 1, wheels = 1;
  Run(std::string(StrokeAcrossBothSpawners)
              .substr(0, std::string(StrokeAcrossBothSpawners).find("\n{\"frame\":80")) +
          "\n" + R"({"frame":75,"click":"restartLevelButton2"})",
      90, false, [&](app::GameHost& h) {
        if (h.FrameIndex() != 80) return;
        lines = AllOf<game::Line>(h.scene()).size();
        spheres = AllOf<game::SphereConnector>(h.scene()).size();
        wheels = AllOf<game::WheelConnectedPart>(h.scene()).size();
      });
  EXPECT_EQ(lines, 0u);
  EXPECT_EQ(spheres, 0u);
  EXPECT_EQ(wheels, 0u);
}

TEST_F(DrawingTest, HeldVehicleSettlesAtRest) {
  float fastest = 1e9f;
  Run(StrokeAcrossBothSpawners, LaunchEnds + 181, false, [&](app::GameHost& h) {
    if (h.FrameIndex() != LaunchEnds + 180) return;
    fastest = 0;
    for (auto* s : AllOf<game::SphereConnector>(h.scene()))
      if (s->Rb) fastest = std::max(fastest, s->Rb->velocity().Length());
  });
  EXPECT_LT(fastest, 0.05f);
}

TEST_F(DrawingTest, BadPointerInputDrawsNothingAndDoesNotCrash) {
  std::vector<std::string> warnings;
  size_t lines = 99;
  app::HostOptions o;
  Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"pointer":["NaN",300],"down":true}
{"frame":11,"pointer":[1e999,300],"down":true}
{"frame":12,"pointer":[-5000,99999],"down":true}
{"frame":20,"pointer":[-5000,99999],"down":false}
{"frame":25,"drag":[[270,400]],"frames":1}
{"frame":30,"dragWorld":[[0,1,1e999]],"frames":3}
{"frame":40,"key":"W"})",
                   250, true, [&](app::GameHost& h) {
                     for (auto& w : h.warnings()) warnings.push_back(w);
                     h.warnings().clear();
                     if (h.FrameIndex() == 35) lines = AllOf<game::Line>(h.scene()).size();
                   });
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_LE(lines, 1u);  // the one-point drag on the board may start a stroke; nothing else draws
  // A press while the result popup is open draws nothing either.
  Events after = Run(R"({"frame":3,"key":"W"}
{"frame":200,"drag":[[270,400],[300,500]],"frames":10})",
                     230, true);
  EXPECT_EQ(First(after, "vehicle"), nullptr);
}
