// How the standard vehicle drives: turning at full lock, a straight run, standing still.
#include <cmath>

#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

namespace {

// Plays scripted drawing and joystick input in the workshop level and measures how the finished
// vehicle moves. Each run draws strokes, presses the start button, waits out the launch, then
// samples the body at two chosen frames. The turning test compares headings through TurnOver, and
// the parking test compares positions. Times become frame numbers at 60 frames a second.
const char* StandardVehicle = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":60}
{"frame":80,"click":"startGameButton"}
)";
constexpr long SteadyDriving = 300;  // well after the launch (frame 260)

// Gives 0 for facing +z and positive angles towards +x, within -180 to 180. The body is used
// without a null check, so call this once the vehicle exists.
float HeadingDegrees(app::GameHost&) {
  auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get();
  engine::Vec3 f = body->transform().forward();
  return std::atan2(f.x, f.z) * 180.0f / float(M_PI);
}

// Wraps the difference into -180 to 180: from 170 to -170 is -340, which becomes 20. A real turn
// of 200 would read as -160, so measured turns must stay below half a circle.
float Turned(float from, float to) { return std::remainder(to - from, 360.0f); }

class DrivingFeel : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    level_ = "levels/workshop.json";
  }
  /// Degrees the body turned over `seconds` of holding `stick` from frame SteadyDriving.
  float TurnOver(engine::Vec2 stick, float seconds) {
    float start = 0, end = 0;
    // Three seconds gives 300 + 180 = frame 480.
    long last = SteadyDriving + long(seconds * 60);
    std::string script = std::string(StandardVehicle) + R"({"frame":)" + std::to_string(SteadyDriving) +
                         R"(,"joystick":[)" + std::to_string(stick.x) + "," + std::to_string(stick.y) + "]}";
    Run(script, last, false, [&](app::GameHost& h) {
      if (h.FrameIndex() == SteadyDriving) start = HeadingDegrees(h);
      if (h.FrameIndex() == last) end = HeadingDegrees(h);
    });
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
  // over the body, and a ring through both spawners.
  struct Drawing {
    const char* strokes;
    // Must come after the last stroke ends, as in 80 + 70 = 150 before 160.
    long go;  // the frame of the start-game press
  };
  const Drawing drawings[] = {
      {R"({"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":60})", 90},
      {R"({"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":60}
{"frame":80,"dragWorld":[[0,1.05,-0.7],[0,1.9,-0.6],[0,2.0,0.6],[0,1.05,0.7],[0,0.6,0.4],[0,0.6,-0.4],[0,1.05,-0.7]],"frames":70})",
       160},
      {R"({"frame":10,"dragWorld":[[0,1.25,-0.6],[0,0.45,-1.2],[0,-0.1,0],[0,0.45,1.2],[0,1.25,0.6],[0,1.9,0],[0,1.25,-0.6]],"frames":70})",
       90}};
  for (const Drawing& d : drawings) {
    engine::Vec3 at10{}, at30{};
    std::string script = std::string(R"({"frame":5,"click":"startPlayButton"})") + "\n" + d.strokes +
                         "\n"
                         R"({"frame":)" +
                         std::to_string(d.go) + R"(,"click":"startGameButton"})";
    // The launch takes 180 frames, so go = 90 gives 270, with samples at 870 and 2070.
    const long launch = d.go + 180, first = launch + 600, last = launch + 1800;
    size_t wheels = 0;
    Run(script, last, false, [&](app::GameHost& h) {
      game::InputController* input = game::ServiceLocator::InputController();
      auto* body = input->PlayerConnectedPart.Get();
      // If no body ever appears, both positions stay zero and the drift looks perfect; the wheel
      // count, still 0, then fails the test.
      if (!body) return;
      if (h.FrameIndex() == first) at10 = body->transform().position();
      if (h.FrameIndex() == last) {
        at30 = body->transform().position();
        wheels = input->Wheels.size();
      }
    });
    float drift = (at30 - at10).Length();
    std::printf("parked drift from 10 s to 30 s: %.3f\n", drift);
    EXPECT_EQ(wheels, 4u) << d.strokes;
    EXPECT_LT(drift, 0.1f) << d.strokes;
  }
}
