// What the player sees, played headless: the drawing guides, and the driving view with
// its ground and shadows.
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

namespace {

// Unlike the fixture's AllOf, this passes false and so leaves out inactive objects, which lets a
// count stand for what is shown. The pointers belong to the scene, so use them only within the
// callback that asked for them.
template <class T>
std::vector<T*> ActiveOf(engine::Scene& scene) {
  std::vector<T*> out;
  for (const auto& r : scene.roots())
    if (r->IsAlive()) r->GetComponentsInChildren(out, false);
  return out;
}

// The search goes through MeshRenderer, so an object with the right name counts only if it is
// active and carries a mesh.
std::vector<engine::GameObject*> Named(engine::Scene& scene, const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (auto* t : ActiveOf<engine::MeshRenderer>(scene))
    if (t->gameObject().name() == name) out.push_back(&t->gameObject());
  return out;
}

}  // namespace

TEST_F(ScenarioTest, DrawingShowsTheSurfaceAndTheWheelSpotsUntilGo) {
  // A pointer held below the surface (bottom left, beside Go!) and then on it, then a one-point stroke.
  const char* script = R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"pointer":[40,920],"down":true}
{"frame":30,"pointer":[270,500],"down":true}
{"frame":40,"pointer":[270,500],"down":false}
{"frame":60,"click":"startGameButton"})";
  // The starting values are the failing ones: if a sampled frame were never reached, the counts of
  // 1, 0 and 1 would break the checks below.
  size_t ghostsBefore = 1, ghosts = 0, ghostsAfter = 1;
  std::vector<engine::Vec3> ghostAt;
  bool panel = false, outlineOnTop = false, strokeOnTop = false;
  engine::Color offColour{}, onColour{};
  Run(script, 70, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    // The outline is looked up afresh on each sampled frame, and null means that it is not
    // showing. The colours and flags then keep their starting values.
    auto outline = [&]() -> engine::LineRenderer* {
      for (auto* l : ActiveOf<engine::LineRenderer>(scene))
        if (l->gameObject().name() == "Outline") return l;
      return nullptr;
    };
    long f = h.FrameIndex();
    if (f == 3) ghostsBefore = Named(scene, "GhostWheel").size();
    // Frames 21 and 31 each come one after a pointer entry, at 20 off the surface and at 30 on it,
    // so the outline has had a frame to react.
    if (f == 21) {
      if (auto* l = outline()) offColour = l->color;
    }
    if (f == 31) {
      if (auto* l = outline()) {
        onColour = l->color;
        outlineOnTop = l->onTop && l->points.size() == 5;
      }
      auto found = Named(scene, "GhostWheel");
      ghosts = found.size();
      for (auto* g : found) ghostAt.push_back(g->transform().position());
      panel = !Named(scene, "Panel").empty();
    }
    // The pointer is released at frame 40, so at 38 the stroke is still being drawn.
    if (f == 38)
      for (auto* l : ActiveOf<engine::LineRenderer>(scene))
        if (l->gameObject().name() == "Line") strokeOnTop = l->onTop;
    if (f == 65) ghostsAfter = Named(scene, "GhostWheel").size();
  });
  EXPECT_EQ(ghostsBefore, 0u);  // nothing before Start
  EXPECT_EQ(ghostsAfter, 0u);   // nor once driving begins
  // Level 1's spawners: rear at z -1.15, front at z 1.15, both at wheel height, each pair 0.4 to either side.
  ASSERT_EQ(ghosts, 4u);
  // Dropping the signs of x and z lets one set of numbers serve all four wheels, for example
  // (-0.4, 0.45, 1.15) and (0.4, 0.45, -1.15).
  for (const engine::Vec3& p : ghostAt) {
    EXPECT_NEAR(std::fabs(p.z), 1.15f, 1e-4);
    EXPECT_NEAR(p.y, 0.45f, 1e-4);
    EXPECT_NEAR(std::fabs(p.x), 0.4f, 1e-4);
  }
  EXPECT_TRUE(panel);
  EXPECT_TRUE(outlineOnTop);
  EXPECT_TRUE(strokeOnTop);      // the stroke stays visible where it crosses the body
  EXPECT_GT(offColour.r, 0.5f);  // red while the held pointer is off the surface
  EXPECT_LT(onColour.r, 0.5f);
}

TEST_F(ScenarioTest, TheDrivingViewKeepsPlayerAndEnemyInFrameFromBehindOverAPatternedGround) {
  // Go at 80 plus a launch of 180 frames ends at 260, so the joystick entry at 270 arrives once
  // driving has begun.
  const char* script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":60}
{"frame":80,"click":"startGameButton"}
{"frame":270,"joystick":[0.7,0.4]})";
  int framesChecked = 0, framesInView = 0;
  float steepest = 0, worstBehind = 1;
  bool gridded = false;
  size_t wheelsWithShadow = 0, wheels = 0;
  Run(script, 420, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    long f = h.FrameIndex();
    // Sampling every tenth frame from 340 gives at least eight samples before the run ends, at
    // 340, 350 and on to 410. The check for more than five leaves room for a few skipped ones.
    if (f < 340 || f % 10) return;  // after the one-second blend into the driving view
    auto* camera = scene.GetService<engine::Camera>();
    game::InputController* input = game::ServiceLocator::InputController();
    engine::GameObject* player = input->PlayerCenter.Get();
    auto enemies = scene.FindAll<game::Enemy>();
    // A frame without a camera, player or enemy is not counted at all, so the count of checked
    // frames must be asserted before the other results can be relied on.
    if (!camera || !player || enemies.empty()) return;
    ++framesChecked;
    engine::Vec3 forward = camera->transform().forward();
    // Forward has length one, so its negated y is the sine of the downward tilt: a y of -0.5 gives
    // 30 degrees, exactly the limit tested below.
    steepest = std::max(steepest, std::asin(-forward.y) * engine::Rad2Deg);
    bool inView = true;
    engine::Vec2 screen = camera->screenSize();
    for (engine::Vec3 p : {player->transform().position(), enemies[0]->transform().position()}) {
      engine::ScreenPoint sp = camera->WorldToScreenPoint(p);
      inView = inView && sp.inFront && sp.pixels.x > 0 && sp.pixels.x < screen.x && sp.pixels.y > 0 &&
               sp.pixels.y < screen.y;
    }
    // The bool adds 1 or 0, so this total equals framesChecked only if both the player and the
    // enemy were on screen in every checked frame.
    framesInView += inView;
    // Behind the player, looking on towards the enemy.
    engine::Vec3 toEnemy = enemies[0]->transform().position() - player->transform().position();
    // Height is removed from both directions so that the camera's tilt does not count against it.
    // Pairs 3 units apart or closer are left out, since the direction between them swings widely
    // with small moves. The limit of 0.5 allows 60 degrees to either side.
    toEnemy.y = 0;
    engine::Vec3 flat{forward.x, 0, forward.z};
    if (toEnemy.Length() > 3)
      worstBehind = std::min(worstBehind, engine::Dot(flat.Normalized(), toEnemy.Normalized()));
    if (f == 400) {
      for (auto* m : ActiveOf<engine::MeshRenderer>(scene))
        if (m->gameObject().layer() == 7 && m->grid > 0) gridded = true;
      auto shadows = Named(scene, "Shadow");
      for (game::WheelConnectedPart* w : scene.FindAll<game::WheelConnectedPart>()) {
        ++wheels;
        engine::Vec3 p = w->transform().position();
        for (auto* s : shadows) {
          engine::Vec3 q = s->transform().position();
          // A shadow matches when it lies under the wheel and within 0.1 of it across the ground,
          // so one offset by 0.05 counts. The break keeps a wheel with two matching shadows from
          // being counted twice.
          if (std::hypot(p.x - q.x, p.z - q.z) < 0.1f && q.y < p.y) {
            ++wheelsWithShadow;
            break;
          }
        }
      }
    }
  });
  ASSERT_GT(framesChecked, 5);
  EXPECT_EQ(framesInView, framesChecked);
  EXPECT_LT(steepest, 30.0f);  // it was 38: mostly ground
  EXPECT_GT(worstBehind, 0.5f);
  EXPECT_TRUE(gridded);
  // Without this, a run with no wheels would pass the next check as 0 equal to 0.
  EXPECT_GT(wheels, 0u);
  EXPECT_EQ(wheelsWithShadow, wheels);
}

TEST_F(ScenarioTest, TheDrivingViewFollowsTheVehicleAsItDrives) {
  // The workshop has no enemy: the view frames the player alone, from behind, wherever it drives.
  level_ = "levels/workshop.json";
  const char* script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]],"frames":60}
{"frame":80,"click":"startGameButton"}
{"frame":270,"joystick":[0,1]})";
  // The sum is 350: Go at 80, 180 frames of launch, then 60 of blend with 30 to spare. Every 30th
  // frame up to 750 gives 14 samples, the last at 740, of which at least 10 are required.
  constexpr long FirstSample = 80 + 180 + 90, LastSample = 750;  // after the launch and the blend
  struct Sample {
    engine::Vec3 camera, body;
  };
  std::vector<Sample> samples;
  int live = 0, onScreen = 0, behind = 0;
  Run(script, LastSample + 1, false, [&](app::GameHost& h) {
    long f = h.FrameIndex();
    if (f < FirstSample || f > LastSample || (f - FirstSample) % 30) return;
    engine::Scene& scene = h.scene();
    auto* camera = scene.GetService<engine::Camera>();
    auto* brain = scene.FindFirst<engine::CameraBrain>();
    auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get();
    if (!camera || !brain || !body) return;
    // The sample is stored before the conditions are tested, so each counter below reaches the
    // number of samples only if its condition held in all of them.
    samples.push_back({camera->transform().position(), body->transform().position()});
    engine::VirtualCamera* view = brain->liveCamera();
    live += view && view->gameObject().name() == "DrivingView" && !brain->isBlending();
    engine::ScreenPoint sp = camera->WorldToScreenPoint(body->transform().position());
    engine::Vec2 screen = camera->screenSize();
    // A tenth of the screen is cut from every edge, so on a width of 1000 pixels the vehicle must
    // lie between 100 and 900.
    onScreen += sp.inFront && sp.pixels.x > 0.1f * screen.x && sp.pixels.x < 0.9f * screen.x &&
                sp.pixels.y > 0.1f * screen.y && sp.pixels.y < 0.9f * screen.y;
    engine::Vec3 look = camera->transform().forward(), heading = body->transform().forward();
    look.y = heading.y = 0;
    // Both directions are flattened first, so only the turn between them counts. A dot product
    // above 0.7 means that they differ by less than about 45 degrees.
    behind += engine::Dot(look.Normalized(), heading.Normalized()) > 0.7f;
  });
  ASSERT_GE(samples.size(), 10u);
  int n = int(samples.size());
  EXPECT_EQ(live, n) << "the driving view was not the live one";
  EXPECT_EQ(onScreen, n) << "the vehicle left the middle of the screen";
  EXPECT_EQ(behind, n) << "the view did not look along the vehicle's way";
  engine::Vec3 drove = samples.back().body - samples.front().body;
  engine::Vec3 followed = samples.back().camera - samples.front().camera;
  // This comes first because the checks below are relative to the distance driven, and a direction
  // taken from almost no movement would mean nothing.
  ASSERT_GT(drove.Length(), 6.0f) << "the vehicle hardly moved: nothing to follow";
  // The camera's own travel may differ by a fifth: for 10 units driven it must have moved between
  // 8 and 12. The direction check then keeps the two paths within about 26 degrees of each other.
  EXPECT_NEAR(followed.Length(), drove.Length(), 0.2f * drove.Length());
  EXPECT_GT(engine::Dot(followed.Normalized(), drove.Normalized()), 0.9f);
  // It keeps its distance: neither left behind nor closing in.
  float nearest = 1e9f, farthest = 0;
  // The extremes start reversed, so the first sample sets both. If the nearest distance is 8, the
  // farthest must stay below 10.
  for (const Sample& s : samples) {
    float d = (s.camera - s.body).Length();
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_LT(farthest, nearest * 1.25f) << "between " << nearest << " and " << farthest;
}
