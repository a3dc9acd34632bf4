// How the standard vehicle drives on an open field: turning at full lock, a straight run, standing still.
#include <cmath>
#include <fstream>

#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

namespace {

const std::string StandardVehicle = R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":60})";

/// Start, the strokes, and Go! on frame `go`.
std::string Script(const std::string& strokes, long go) {
  return std::string(R"({"frame":5,"click":"startPlayButton"})") + "\n" + strokes + "\n" + R"({"frame":)" +
         std::to_string(go) + R"(,"click":"startGameButton"})" + "\n";
}

/// The workshop with its walls taken away and its ground 400 units wide: the same drawing surface and wheel
/// spawners (the shared arena written out in place, less its walls), and nothing a run of 30 s can reach. On
/// the workshop itself a straight run of 10 s ends against a wall, and a wall stops what would creep.
std::string WriteOpenField(const std::filesystem::path& to) {
  const std::string assets = INKDERBY_ASSETS;
  Json level = Json::parse(std::ifstream(assets + "/levels/workshop.json"));
  Json arena = Json::parse(std::ifstream(assets + "/templates/arena.json"));
  Json kept = Json::array();
  size_t walls = 0;
  for (Json& child : level["children"]) {
    if (child.value("template", "") == "templates/arena.json") {
      for (Json& part : arena["children"])
        if (part.value("name", "").rfind("Wall", 0) == 0)
          ++walls;
        else
          kept.push_back(part);
      continue;
    }
    if (child.value("name", "") == "Ground")
      for (Json& c : child["components"]) c["size"] = {400, 1, 400};
    kept.push_back(child);
  }
  EXPECT_EQ(walls, 4u) << "the arena has four walls";
  level["children"] = kept;
  std::ofstream(to) << level.dump(1);
  return to.string();
}

game::PlayerConnectedPart* Body() {
  return game::ServiceLocator::InputController()->PlayerConnectedPart.Get();
}

float HeadingDegrees() {
  engine::Vec3 f = Body()->transform().forward();
  return std::atan2(f.x, f.z) * 180.0f / float(M_PI);
}

// Wraps the difference into -180 to 180: from 170 to -170 is -340, which becomes 20. A real turn
// of 200 would read as -160, so measured turns must stay below half a circle.
float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }

/// Whether the game is in play and every wheel of the vehicle touches the ground.
bool Landed() {
  game::InputController* input = game::ServiceLocator::InputController();
  if (input->GamePhase() != game::GamePhase::Playing || input->Wheels.empty()) return false;
  for (const auto& w : input->Wheels)
    if (!w || !w->IsGrounded()) return false;
  return true;
}

class DrivingFeel : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    level_ = WriteOpenField(dir_ / "open-field.json");
  }
  /// Degrees the standard vehicle's body turned over `seconds` from 1 s after the landing, holding `stick`
  /// from the landing on.
  float TurnOver(engine::Vec2 stick, float seconds) {
    long landing = -1;
    float start = 0, end = 0;
    RunUntil(Script(StandardVehicle, 80), 600 + long(seconds * 60), false,
             [&](app::GameHost& h, const Events&) {
               if (landing < 0 && Landed()) {
                 landing = h.FrameIndex();
                 app::ScriptAction a;
                 a.kind = app::ScriptAction::Kind::Joystick;
                 a.joystick = stick;
                 h.Perform(a);
               }
               if (landing < 0) return false;
               const long since = h.FrameIndex() - landing;
               if (since == 60) start = HeadingDegrees();
               if (since == 60 + long(seconds * 60)) {
                 end = HeadingDegrees();
                 return true;
               }
               return false;
             });
    EXPECT_GE(landing, 0) << "the vehicle never stood on all its wheels";
    return Turned(start, end);
  }
};

}  // namespace

TEST_F(DrivingFeel, FullLockTurnsAQuarterIn3sBothWaysAndAStraightRunHoldsItsLine) {
  float right = TurnOver({1, 1}, 3), left = TurnOver({-1, 1}, 3), straight = TurnOver({0, 1}, 10);
  std::printf(
      "turned in 3 s at full lock: right %.1f, left %.1f degrees; straight run drift over 10 s: %.1f\n",
      right, left, straight);
  EXPECT_GE(right, 90);
  EXPECT_LE(left, -90);
  // Left turns are negative, so the sign is flipped first: 100 and -115 differ by 15 and pass.
  EXPECT_NEAR(right, -left, 20) << "the same both ways";
  EXPECT_LE(std::fabs(straight), 3);
}

TEST_F(DrivingFeel, AParkedVehicleStaysPut) {
  // From 10 s to 30 s after the launch, joystick at rest: the standard vehicle, the same with a closed loop
  // over the body, and a ring through both spawners. The ring's lowest spheres lie in the ground: at the
  // launch they lift the wheels off it, and the vehicle falls onto its side, where it must stay put too.
  struct Drawing {
    std::string strokes;
    long go;  // the frame of the start-game press
  };
  const Drawing drawings[] = {
      {StandardVehicle, 90},
      {R"({"frame":10,"dragWorld":)" + StandardStroke + R"(,"frames":60}
{"frame":80,"dragWorld":[[0,1.05,-0.7],[0,1.9,-0.6],[0,2.0,0.6],[0,1.05,0.7],[0,0.6,0.4],[0,0.6,-0.4],[0,1.05,-0.7]],"frames":70})",
       160},
      {R"({"frame":10,"dragWorld":[[0,1.25,-0.6],[0,0.45,-1.2],[0,-0.1,0],[0,0.45,1.2],[0,1.25,0.6],[0,1.9,0],[0,1.25,-0.6]],"frames":70})",
       90}};
  for (const Drawing& d : drawings) {
    engine::Vec3 at10{}, at30{};
    float heading10 = 0, heading30 = 0, up = 0;
    long launch = -1;
    size_t wheels = 0;
    RunUntil(Script(d.strokes, d.go), d.go + 2000, false, [&](app::GameHost& h, const Events&) {
      game::InputController* input = game::ServiceLocator::InputController();
      if (launch < 0 && input->GamePhase() == game::GamePhase::Playing) launch = h.FrameIndex();
      if (launch < 0 || !Body()) return false;
      const long since = h.FrameIndex() - launch;
      if (since == 600) {
        at10 = Body()->transform().position();
        heading10 = HeadingDegrees();
      }
      if (since == 1800) {
        at30 = Body()->transform().position();
        heading30 = HeadingDegrees();
        up = Body()->transform().up().y;
        wheels = input->Wheels.size();
        return true;
      }
      return false;
    });
    float drift = (at30 - at10).Length(), turned = Turned(heading10, heading30);
    std::printf("parked drift from 10 s to 30 s: %.3f units, %.2f degrees (body's up %.2f)\n", drift, turned,
                up);
    EXPECT_EQ(wheels, 4u) << d.strokes;
    EXPECT_LT(drift, 0.1f) << d.strokes;
    EXPECT_LT(std::fabs(turned), 0.5f) << "nor turns on the spot: " << d.strokes;
  }
}
