// The same stroke, drawn over the same wall time, makes the same vehicle whatever the frame rate: the pointer
// is read once per frame, so a slow frame must not skip the path between two readings.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using StrokeGapTest = ScenarioTest;

namespace {

// Seen from the drawing view's side; the wheel spawners stand at y 0.45, z -1.15 (rear) and 1.15 (front).
// The standard vehicle's stroke: from the body down past the rear spawner and along to the front one.
const char* BentStroke = StandardStroke.c_str();
// Straight along both spawners.
const char* StraightStroke = "[[0,0.48,-1.35],[0,0.45,1.35]]";

/// A stroke drawn in `seconds` of wall time at `fps` frames a second, each frame handed to the game as
/// `frameSeconds` of game time (the window and the page cap a slow frame at 1/15 s).
struct Row {
  const char* name;
  const char* path;
  double seconds;
  int fps;
  float frameSeconds;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << " in " << r.seconds << " s at " << r.fps << " fps, frames of " << r.frameSeconds << " s";
}

/// What the launch found: the spheres handed to the vehicle and the wheels some sphere holds.
struct Vehicle {
  int spheres = -1;
  std::multiset<std::string> heldWheels;
};

class StrokeFrameRate : public ScenarioTest, public ::testing::WithParamInterface<Row> {
 protected:
  /// Starts drawing, drags the row's stroke (one sample a frame, the first and last `seconds` apart), presses
  /// Go! and plays until the launch reports the vehicle.
  Vehicle Draw(const Row& row) {
    auto frameAt = [&](double wallSeconds) { return std::lround(wallSeconds * row.fps); };
    // Start, the stroke and Go! each on frames of their own, however slow the frames.
    const long start = std::max(1L, frameAt(0.1));
    const long drag = std::max(start + 1, frameAt(0.5));
    const long samples = frameAt(row.seconds) + 1;
    const long go = std::max(drag + samples + 1, frameAt(1 + row.seconds));
    const std::string script = R"({"frame":)" + std::to_string(start) + R"(,"click":"startPlayButton"}
{"frame":)" + std::to_string(drag) +
                               R"(,"dragWorld":)" + row.path + R"(,"frames":)" + std::to_string(samples) +
                               R"(}
{"frame":)" + std::to_string(go) +
                               R"(,"click":"startGameButton"})" + "\n";
    app::HostOptions o;
    o.level = "levels/workshop.json";
    o.assetsDir = INKDERBY_ASSETS;
    o.headless = true;
    o.dataDir = DataDir();
    o.seed = 1;
    o.fps = row.fps;
    o.script = (dir_ / "stroke.jsonl").string();
    std::ofstream(o.script) << script;

    Vehicle seen;
    app::GameHost host(o);
    host.AddEventSink([&](const engine::EventLog::Line& l) {
      Json line = Json::parse(l.dump());
      if (line["type"] != "vehicle" || seen.spheres >= 0) return;
      seen.spheres = line["spheres"];
      for (const auto& w : game::ServiceLocator::InputController()->Wheels)
        if (w && w->LiveHolderCount() > 0) seen.heldWheels.insert(w->IsFrontWheel ? "front" : "rear");
    });
    host.Boot();
    // The launch settles for 3 s of game time after Go!.
    for (long f = 0; seen.spheres < 0 && double(f - go) * row.frameSeconds < 4.0; ++f)
      host.Frame(row.frameSeconds);
    host.Shutdown();
    return seen;
  }
};

TEST_P(StrokeFrameRate, MakesTheVehicleItMakesAtSixtyFramesASecond) {
  Row at60 = GetParam();
  at60.fps = 60;
  at60.frameSeconds = 1.0f / 60.0f;
  const Vehicle expected = Draw(at60);
  const Vehicle here = Draw(GetParam());
  ASSERT_GT(expected.spheres, 4);
  ASSERT_EQ(expected.heldWheels, (std::multiset<std::string>{"front", "front", "rear", "rear"}));
  EXPECT_LE(std::abs(here.spheres - expected.spheres), 1)
      << here.spheres << " spheres, " << expected.spheres << " at 60 fps";
  EXPECT_EQ(here.heldWheels, expected.heldWheels);
}

// The slowed rows are a slow page or window: a second of finger travel reaches the game as 1/15 s, so each
// step of such a frame jumps far.
INSTANTIATE_TEST_SUITE_P(Rates, StrokeFrameRate,
                         ::testing::Values(Row{"bent", BentStroke, 1.5, 10, 0.1f},
                                           Row{"bent", BentStroke, 1.5, 20, 0.05f},
                                           Row{"bent", BentStroke, 1.5, 30, 1.0f / 30.0f},
                                           Row{"bent", BentStroke, 1.5, 4, 1.0f / 15.0f},
                                           Row{"straight", StraightStroke, 1.0, 10, 0.1f},
                                           Row{"straight", StraightStroke, 1.0, 1, 1.0f / 15.0f}),
                         [](const ::testing::TestParamInfo<Row>& p) {
                           const Row& r = p.param;
                           return std::string(r.name) + "_" + std::to_string(r.fps) + "fps" +
                                  (r.frameSeconds * float(r.fps) < 0.99f ? "_slowed" : "");
                         });

}  // namespace

// A held pointer that leaves the surface and comes back far away bridges the gap with one straight segment:
// a sphere where it comes back and one midpoint sphere, however wide the gap. A step's long jump is filled
// in only between two points on the surface.
TEST_F(StrokeGapTest, APointerBackOnTheSurfaceFarAwayBridgesTheGapWithOneMidpointSphere) {
  level_ = "levels/workshop.json";
  std::vector<engine::Vec3> spheres;
  Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1,-3],[0,1,-2]],"frames":10}
{"frame":20,"pointer":[40,920],"down":true}
{"frame":30,"dragWorld":[[0,1,2],[0,1,3]],"frames":10})",
      45, false, [&](app::GameHost& h) {
        if (h.FrameIndex() != 45) return;
        for (auto* s : AllOf<game::SphereConnector>(h.scene())) spheres.push_back(s->transform().position());
      });
  // The stroke left the surface past z -2 and came back before z 2.
  std::vector<float> inGap;
  float before = -1e9f, after = 1e9f;
  for (const engine::Vec3& p : spheres) {
    if (p.z <= -2) before = std::max(before, p.z);
    if (p.z >= 2) after = std::min(after, p.z);
    if (p.z > -2 && p.z < 2) inGap.push_back(p.z);
  }
  ASSERT_LT(after, 3.0f) << "no sphere where the pointer came back";
  ASSERT_EQ(inGap.size(), 1u);
  EXPECT_NEAR(inGap[0], (before + after) / 2, 1e-3f);
}
