// What the player sees, played headless: the drawing guides, and the driving view with
// its ground and shadows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Joystick.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/camera/ArenaBounds.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/EnemyMarkers.h"
#include "game/ui/UIMediator.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using DrawingViewTest = ScenarioTest;
using DrivingViewTest = ScenarioTest;
using JoystickTest = ScenarioTest;
using AssetCheckTest = ScenarioTest;
using EnemyMarkersTest = ScenarioTest;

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

TEST_F(DrawingViewTest, DrawingShowsTheSurfaceAndTheWheelSpotsUntilGo) {
  // A pointer held below the surface (bottom left, beside Go!) and then on it, then a one-point stroke.
  const char* script = R"({"frame":5,"click":"startPlayButton"}
{"frame":20,"pointer":[40,920],"down":true}
{"frame":30,"pointer":[270,500],"down":true}
{"frame":40,"pointer":[270,500],"down":false}
{"frame":60,"click":"startGameButton"})";
  size_t ghostsBefore = 1, ghosts = 0, ghostsAfter = 1;
  std::vector<engine::Vec3> ghostAt;
  bool panel = false, outlineOnTop = false, strokeOnTop = false;
  engine::Color offColour{}, onColour{};
  Run(script, 70, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    auto outline = [&]() -> engine::LineRenderer* {
      for (auto* l : ActiveOf<engine::LineRenderer>(scene))
        if (l->gameObject().name() == "Outline") return l;
      return nullptr;
    };
    long f = h.FrameIndex();
    if (f == 3) ghostsBefore = Named(scene, "GhostWheel").size();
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
    if (f == 38)
      for (auto* l : ActiveOf<engine::LineRenderer>(scene))
        if (l->gameObject().name() == "Line") strokeOnTop = l->onTop;
    if (f == 65) ghostsAfter = Named(scene, "GhostWheel").size();
  });
  EXPECT_EQ(ghostsBefore, 0u);  // nothing before Start
  EXPECT_EQ(ghostsAfter, 0u);   // nor once driving begins
  // Level 1's spawners: rear at z -1.15, front at z 1.15, both at wheel height, each pair 0.4 to either side.
  ASSERT_EQ(ghosts, 4u);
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

// Go! sits beside the drawing surface, never on it, whatever the screen's shape: on a wide screen its
// portrait place (bottom centre) would cover the wheel spots, and its first landscape place covered the
// surface's lower right corner.
TEST_F(DrawingViewTest, GoStaysOffTheDrawingSurfaceOnEveryScreenShape) {
  for (engine::Vec2 screen :
       {engine::Vec2{540, 960}, {1170, 2289}, {960, 540}, {1280, 800}, {2532, 927}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    const std::string script = "{\"frame\":0,\"screen\":[" + std::to_string(screen.x) + "," +
                               std::to_string(screen.y) + "]}\n{\"frame\":5,\"click\":\"startPlayButton\"}";
    std::optional<engine::ScreenRect> go;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    Run(script, 12, false, [&](app::GameHost& h) {
      if (h.FrameIndex() != 11) return;
      engine::Scene& scene = h.scene();
      auto* camera = scene.GetService<engine::Camera>();
      for (auto* l : ActiveOf<engine::LineRenderer>(scene))
        if (l->gameObject().name() == "Outline")
          for (engine::Vec3 p : l->points) {
            engine::Vec2 at = camera->WorldToScreenPoint(p).pixels;
            left = std::min(left, at.x), right = std::max(right, at.x);
            bottom = std::min(bottom, at.y), top = std::max(top, at.y);
          }
      if (engine::Button* b = game::ServiceLocator::UIMediator()->ButtonByName("startGameButton"))
        if (b->gameObject().activeInHierarchy())
          go = b->gameObject().GetComponent<engine::RectTransform>()->ComputeScreenRect();
    });
    ASSERT_TRUE(go.has_value()) << "Go! is shown while drawing";
    ASSERT_LT(left, right) << "the surface's outline is shown";
    const bool apart = go->x >= right || go->x + go->w <= left || go->y >= top || go->y + go->h <= bottom;
    EXPECT_TRUE(apart) << "Go! " << go->x << ".." << go->x + go->w << " x " << go->y << ".." << go->y + go->h
                       << ", the surface " << left << ".." << right << " x " << bottom << ".." << top;
    EXPECT_GE(go->x, 0.0f);
    EXPECT_LE(go->x + go->w, screen.x);
  }
}

TEST_F(DrivingViewTest, TheDrivingViewKeepsPlayerAndEnemyInFrameFromBehindOverAPatternedGround) {
  const std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" + StandardStroke +
                             R"(,"frames":60}
{"frame":80,"click":"startGameButton"}
{"frame":270,"joystick":[0.7,0.4]})";
  int framesChecked = 0, framesInView = 0;
  float steepest = 0, worstBehind = 1;
  bool gridded = false;
  size_t wheelsWithShadow = 0, wheels = 0;
  Run(script, 420, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    scene.SetDrawn(true);  // the checker and the shadows are made for a scene that is drawn
    long f = h.FrameIndex();
    if (f < 340 || f % 10) return;  // after the one-second blend into the driving view
    auto* camera = scene.GetService<engine::Camera>();
    game::InputController* input = game::ServiceLocator::InputController();
    engine::GameObject* player = input->PlayerCenter.Get();
    auto enemies = scene.FindAll<game::Enemy>();
    if (!camera || !player || enemies.empty()) return;
    ++framesChecked;
    engine::Vec3 forward = camera->transform().forward();
    steepest = std::max(steepest, std::asin(-forward.y) * engine::Rad2Deg);
    bool inView = true;
    engine::Vec2 screen = camera->screenSize();
    for (engine::Vec3 p : {player->transform().position(), enemies[0]->transform().position()}) {
      engine::ScreenPoint sp = camera->WorldToScreenPoint(p);
      inView = inView && sp.inFront && sp.pixels.x > 0 && sp.pixels.x < screen.x && sp.pixels.y > 0 &&
               sp.pixels.y < screen.y;
    }
    framesInView += inView;
    // Behind the player, looking on towards the enemy.
    engine::Vec3 toEnemy = enemies[0]->transform().position() - player->transform().position();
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
  EXPECT_GT(wheels, 0u);
  EXPECT_EQ(wheelsWithShadow, wheels);
}

TEST_F(DrivingViewTest, ShadowsAreCastOnlyWhereTheSceneIsDrawn) {
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    size_t shadows = 0;
    Run("", 20, false, [&](app::GameHost& h) {
      if (drawn) h.scene().SetDrawn(true);
      shadows = Named(h.scene(), "Shadow").size();
    });
    EXPECT_EQ(shadows > 0, drawn);  // the enemies and the player's body stand in the level from the start
  }
}

TEST_F(DrivingViewTest, TheDrivingViewFollowsTheVehicleAsItDrives) {
  // The workshop has no enemy: the view frames the player alone, from behind, wherever it drives.
  level_ = "levels/workshop.json";
  const std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" + StandardStroke +
                             R"(,"frames":60}
{"frame":80,"click":"startGameButton"}
{"frame":270,"joystick":[0,1]})";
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
    samples.push_back({camera->transform().position(), body->transform().position()});
    engine::VirtualCamera* view = brain->liveCamera();
    live += view && view->gameObject().name() == "DrivingView" && !brain->isBlending();
    engine::ScreenPoint sp = camera->WorldToScreenPoint(body->transform().position());
    engine::Vec2 screen = camera->screenSize();
    onScreen += sp.inFront && sp.pixels.x > 0.1f * screen.x && sp.pixels.x < 0.9f * screen.x &&
                sp.pixels.y > 0.1f * screen.y && sp.pixels.y < 0.9f * screen.y;
    engine::Vec3 look = camera->transform().forward(), heading = body->transform().forward();
    look.y = heading.y = 0;
    behind += engine::Dot(look.Normalized(), heading.Normalized()) > 0.7f;
  });
  ASSERT_GE(samples.size(), 10u);
  int n = int(samples.size());
  EXPECT_EQ(live, n) << "the driving view was not the live one";
  EXPECT_EQ(onScreen, n) << "the vehicle left the middle of the screen";
  EXPECT_EQ(behind, n) << "the view did not look along the vehicle's way";
  engine::Vec3 drove = samples.back().body - samples.front().body;
  engine::Vec3 followed = samples.back().camera - samples.front().camera;
  ASSERT_GT(drove.Length(), 6.0f) << "the vehicle hardly moved: nothing to follow";
  EXPECT_NEAR(followed.Length(), drove.Length(), 0.2f * drove.Length());
  EXPECT_GT(engine::Dot(followed.Normalized(), drove.Normalized()), 0.9f);
  // It keeps its distance: neither left behind nor closing in.
  float nearest = 1e9f, farthest = 0;
  for (const Sample& s : samples) {
    float d = (s.camera - s.body).Length();
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_LT(farthest, nearest * 1.25f) << "between " << nearest << " and " << farthest;
}

namespace {

constexpr long ViewDriving = 270;  // the start-game frame, the 3 s launch and a few frames more

// What the driving view showed, counted over the frames in which the player drives.
struct ViewTally {
  int frames = 0;
  int behind = 0;      // the camera stands within 45 degrees of straight behind the vehicle's heading
  int inside = 0;      // over the arena, inside its walls
  int ahead = 0;       // the nearest live enemy lies within 45 degrees of the heading
  int aheadShown = 0;  // ... and is on the screen
  int clearOfPad = 0;  // the vehicle's wheels and body are all seen above the joystick
  int seen = 0;        // no wall, pillar or ramp stands between the camera and the body
  float worstAngle = 0;

  std::string Figures() const {
    auto share = [](int n, int of) {
      return std::to_string(int(std::lround(100.0 * n / std::max(of, 1)))) + "%";
    };
    return std::to_string(frames) + " frames: behind " + share(behind, frames) + ", inside " +
           share(inside, frames) + ", enemy ahead shown " + share(aheadShown, ahead) + " of " +
           std::to_string(ahead) + ", clear of the pad " + share(clearOfPad, frames) + ", in sight " +
           share(seen, frames) + ", worst " + std::to_string(int(worstAngle)) + " degrees";
  }
};

engine::Vec3 Level(engine::Vec3 v) { return {v.x, 0, v.z}; }

float AngleBetween(engine::Vec3 a, engine::Vec3 b) {
  float c = engine::Dot(Level(a).Normalized(), Level(b).Normalized());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * engine::Rad2Deg;
}

bool OnScreen(const engine::Camera& camera, engine::Vec3 p) {
  engine::ScreenPoint sp = camera.WorldToScreenPoint(p);
  engine::Vec2 s = camera.screenSize();
  return sp.inFront && sp.pixels.x >= 0 && sp.pixels.x <= s.x && sp.pixels.y >= 0 && sp.pixels.y <= s.y;
}

// No static scenery (walls, pillars, the ground's ramps) on the line from `eye` to `target`; vehicles do
// not count.
bool InSight(const engine::Scene& scene, engine::Vec3 eye, engine::Vec3 target) {
  auto* physics = scene.GetService<engine::PhysicsSystem>();
  engine::Vec3 dir = (target - eye).Normalized();
  float left = (target - eye).Length();
  while (physics && left > 0.05f) {
    auto hit = physics->Raycast({eye, dir}, left, (1u << 0) | (1u << 7));
    if (!hit) return true;
    if (!hit->collider->gameObject().GetComponentInParent<engine::RigidBody>()) return false;
    eye = hit->point + dir * 0.02f;
    left -= hit->distance + 0.02f;
  }
  return true;
}

// Where the vehicle heads: where its rear wheels roll, else its body's forward.
engine::Vec3 Heading(const game::InputController& input) {
  engine::Vec3 rolling{};
  for (const auto& w : input.Wheels)
    if (w && !w->IsFrontWheel) rolling += w->RollingDirection();
  if (Level(rolling).Length() > 1e-2f) return Level(rolling).Normalized();
  const game::PlayerConnectedPart* body = input.PlayerConnectedPart.Get();
  return body ? Level(body->transform().forward()).Normalized() : engine::Vec3{};
}

// The top of the shown joystick on the screen, in pixels (0 when none is shown).
float PadTop(engine::Scene& scene) {
  float top = 0;
  scene.ForEach<engine::Joystick>([&](engine::Joystick& j) {
    if (auto* rt = j.gameObject().GetComponent<engine::RectTransform>();
        rt && j.gameObject().activeInHierarchy()) {
      engine::ScreenRect r = rt->ComputeScreenRect();
      top = std::max(top, r.y + r.h);
    }
  });
  return top;
}

void Tally(app::GameHost& h, ViewTally& v) {
  engine::Scene& scene = h.scene();
  game::InputController* input = game::ServiceLocator::InputController();
  auto* camera = scene.GetService<engine::Camera>();
  game::LevelPrefab* level = game::ServiceLocator::LevelCreator()->CurrentLevel();
  game::PlayerConnectedPart* body = input ? input->PlayerConnectedPart.Get() : nullptr;
  if (!camera || !level || !body || input->GamePhase() != game::GamePhase::Playing) return;
  ++v.frames;
  engine::Vec3 at = body->transform().position(), eye = camera->transform().position();
  engine::Vec3 heading = Heading(*input), toVehicle = Level(at - eye);
  // Right above the vehicle the camera is behind it when it looks along the heading.
  float angle = AngleBetween(toVehicle.Length() > 0.5f ? toVehicle : camera->transform().forward(), heading);
  v.worstAngle = std::max(v.worstAngle, angle);
  v.behind += angle <= 45;
  auto arena = game::ArenaBounds::Of(level->gameObject());
  v.inside += arena && arena->Contains(eye);
  std::optional<engine::Vec3> enemy;
  for (const auto& c : game::EnemyController::Controllers())
    if (c && c->OwnerScene() == &scene)
      if (engine::Vec3 p = c->transform().position(); !enemy || (p - at).Length() < (*enemy - at).Length())
        enemy = p;
  if (enemy && AngleBetween(*enemy - at, heading) <= 45) {
    ++v.ahead;
    v.aheadShown += OnScreen(*camera, *enemy);
  }
  bool clear = true;
  float padTop = PadTop(scene);
  // The body and the wheels still on it: a wheel knocked away across the field is no longer the vehicle.
  std::vector<engine::Vec3> parts{at};
  for (const auto& w : input->Wheels)
    if (w && (w->transform().position() - at).Length() < 2.5f) parts.push_back(w->transform().position());
  for (engine::Vec3 p : parts) {
    engine::ScreenPoint sp = camera->WorldToScreenPoint(p);
    clear = clear && sp.inFront && sp.pixels.y > padTop;
  }
  v.clearOfPad += clear;
  v.seen += InSight(scene, eye, at);
}

}  // namespace

class DrivingViewOnEveryLevel : public ScenarioTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(DrivingViewOnEveryLevel, TheCameraStaysBehindTheVehicleAndInsideTheWallsWhileItDrivesAtAnEnemy) {
  level_ = GetParam();
  ViewTally v;
  RunUntil(StandardDrawAndGo() + R"({"frame":270,"chase":"enemy"})", ViewDriving + 20 * 60, false,
           [&](app::GameHost& h, const Events&) {
             if (h.FrameIndex() >= ViewDriving) Tally(h, v);
             return false;
           });
  std::printf("%s: %s\n", level_.c_str(), v.Figures().c_str());
  ASSERT_GT(v.frames, 60) << "the vehicle hardly drove";
  EXPECT_EQ(v.inside, v.frames) << v.Figures();
  EXPECT_GE(v.behind, 0.95 * v.frames) << v.Figures();
  EXPECT_GE(v.aheadShown, 0.95 * v.ahead) << v.Figures();
  EXPECT_GE(v.clearOfPad, 0.95 * v.frames) << v.Figures();
  EXPECT_GE(v.seen, 0.98 * v.frames) << v.Figures();
}

INSTANTIATE_TEST_SUITE_P(Levels, DrivingViewOnEveryLevel, ::testing::ValuesIn(ConfiguredLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return std::filesystem::path(param.param).stem().string();
                         });

TEST_F(DrivingViewTest, TheDrivingViewComesInBeforeAPillarAndTheWallBehindTheVehicle) {
  struct Case {
    const char* what;
    const char* extra;  // objects added to the workshop
    const char* drive;  // the stick from the launch on
    float reachZ;       // the body must get this far (towards -z)
  };
  const Case cases[] = {
      {"a pillar right behind the parked vehicle",
       R"({"name": "Pillar", "layer": 0, "position": [0, 1.5, -4.5],
           "components": [{"type": "BoxCollider", "size": [1, 3, 1]},
                          {"type": "MeshRenderer", "mesh": "Box", "size": [1, 3, 1]}]})",
       R"({"frame":270,"joystick":[0,0]})", 0},
      {"backing up into the wall", nullptr, R"({"frame":270,"joystick":[0,-1]})", -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ifstream in(std::filesystem::path(INKDERBY_ASSETS) / "levels" / "workshop.json");
    Json level = Json::parse(in);
    if (c.extra) level["children"].push_back(Json::parse(c.extra));
    std::filesystem::path file = dir_ / "view-level.json";
    std::ofstream(file) << level.dump(1);
    level_ = file.string();
    ViewTally v;
    float furthest = 0;
    Run(StandardDrawAndGo() + c.drive, ViewDriving + 12 * 60, false, [&](app::GameHost& h) {
      if (h.FrameIndex() < ViewDriving) return;
      Tally(h, v);
      if (auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get())
        furthest = std::min(furthest, body->transform().position().z);
    });
    ASSERT_GT(v.frames, 600);
    EXPECT_LE(furthest, c.reachZ);
    EXPECT_EQ(v.seen, v.frames) << v.Figures();
    EXPECT_EQ(v.inside, v.frames) << v.Figures();
    EXPECT_EQ(v.behind, v.frames) << v.Figures();
  }
}

TEST_F(DrivingViewTest, AStrokeRightAfterARestartIsLaidAsOnTheFirstStart) {
  // The same stroke, drawn five frames after Start, on the first start and after a restart from the
  // driving view (pause, Restart, which brings the launched vehicle back: Undo takes it away first): the
  // camera must already be back at the drawing pose.
  const std::string stroke = R"("dragWorld":)" + StandardStroke + R"(,"frames":60})";
  const std::string first = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,)" + stroke;
  const std::string again = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,)" + stroke + R"(
{"frame":80,"click":"startGameButton"}
{"frame":400,"click":"pauseButton"}
{"frame":405,"click":"pauseRestartButton"}
{"frame":407,"click":"undoButton"}
{"frame":411,)" + stroke;
  auto spheres = [](app::GameHost& h) {
    // The drawn ones stand right under the level; the enemies' spheres under their own roots.
    engine::GameObject* level = &game::ServiceLocator::LevelCreator()->CurrentLevel()->gameObject();
    size_t drawn = 0;
    for (auto* s : AllOf<game::SphereConnector>(h.scene())) drawn += s->gameObject().parent() == level;
    return drawn;
  };
  size_t onFirstStart = 0, afterRestart = 0;
  engine::Vec3 atStart{}, drawingPose{};
  Run(first, 80, false, [&](app::GameHost& h) {
    if (h.FrameIndex() == 6) drawingPose = h.scene().GetService<engine::Camera>()->transform().position();
    if (h.FrameIndex() == 75) onFirstStart = spheres(h);
  });
  Run(again, 480, false, [&](app::GameHost& h) {
    if (h.FrameIndex() == 406) atStart = h.scene().GetService<engine::Camera>()->transform().position();
    if (h.FrameIndex() == 476) afterRestart = spheres(h);
  });
  ASSERT_GT(onFirstStart, 0u);
  EXPECT_EQ(afterRestart, onFirstStart);
  EXPECT_LT((atStart - drawingPose).Length(), 1e-3f);
}

TEST_F(JoystickTest, TheJoystickIsFaintWhileNotHeld) {
  // It stands over the lower screen, where the vehicle drives: at rest it must hide little of it.
  float resting = -1, held = -1, released = -1, handleResting = -1, handleHeld = -1;
  Run(StandardDrawAndGo() + R"({"frame":300,"joystick":[0,1]}
{"frame":330,"joystick":[0,0]})",
      340, false, [&](app::GameHost& h) {
        h.scene().ForEach<engine::Joystick>([&](engine::Joystick& j) {
          float back = j.gameObject().GetComponent<engine::UiImage>()->color.a;
          float knob = j.handle()->gameObject().GetComponent<engine::UiImage>()->color.a;
          if (h.FrameIndex() == 290) std::tie(resting, handleResting) = std::pair{back, knob};
          if (h.FrameIndex() == 320) std::tie(held, handleHeld) = std::pair{back, knob};
          if (h.FrameIndex() == 335) released = back;
        });
      });
  ASSERT_GT(held, 0);
  EXPECT_NEAR(resting, 0.4f * held, 1e-4);
  EXPECT_NEAR(handleResting, 0.4f * handleHeld, 1e-4);
  EXPECT_FLOAT_EQ(released, resting);
}

TEST_F(AssetCheckTest, ABrokenCameraRigOrJoystickNamesTheFileAndTheField) {
  struct Case {
    std::string from, to, says;
  };
  const Case cases[] = {
      {R"("maxDistance": 14)", R"("maxDistance": 4)",
       "scene.json: /children/1/children/2/components/1/maxDistance: maxDistance breaks the rule"},
      {R"("vehicleScreenHeight": 0.5)", R"("vehicleScreenHeight": 1.5)",
       "/components/1/vehicleScreenHeight: vehicleScreenHeight must lie between 0 and 1"},
      {R"("idleAlpha": 0.4)", R"("idleAlpha": 2)", "/idleAlpha: idleAlpha must lie in 0..1"},
  };
  for (const Case& c : cases) {
    std::filesystem::path assets = CopyAssets();
    std::string text = ReadFile(assets / "scene.json");
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
    std::ofstream(assets / "scene.json") << text.replace(text.find(c.from), c.from.size(), c.to);
    std::string out;
    int code = RunCommand(std::string(INKDERBY_BINARY) + " --headless --frames 2 --assets " +
                              assets.string() + " --data-dir " + DataDir(),
                          dir_.Path() / "boot.log", out);
    EXPECT_EQ(code, 2) << c.to << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.to << "\n" << out;
  }
}

TEST_F(EnemyMarkersTest, AnEnemyOutOfSightGetsAMarkerOnItsSideAndOneInSightNone) {
  // Level 1's enemy crosses the path: driven straight ahead, the vehicle meets it ahead and leaves it
  // beside and behind, out of the view that looks over the vehicle.
  const std::string script = StandardDrawAndGo() + R"({"frame":270,"joystick":[0,1]})";
  int seen = 0, unseen = 0, wrong = 0, drawing = 0;
  std::string first;
  Run(script, 900, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    std::vector<engine::GameObject*> markers;
    for (auto* image : ActiveOf<engine::UiImage>(scene))
      if (image->gameObject().name().rfind("Marker", 0) == 0) markers.push_back(&image->gameObject());
    long f = h.FrameIndex();
    if (f < 250) {
      drawing += int(markers.size());
      return;
    }
    if (f % 10) return;
    auto* camera = scene.GetService<engine::Camera>();
    auto& drivers = game::EnemyController::Controllers();
    auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get();
    if (!camera || !body || drivers.size() != 1 || !drivers[0]) return;
    engine::Vec3 enemy = drivers[0]->transform().position();
    engine::ScreenPoint sp = camera->WorldToScreenPoint(enemy);
    engine::Vec2 screen = camera->screenSize();
    bool inSight = sp.inFront && sp.pixels.x >= 0 && sp.pixels.x <= screen.x && sp.pixels.y >= 0 &&
                   sp.pixels.y <= screen.y;
    (inSight ? seen : unseen)++;
    bool right = engine::Dot(enemy - body->transform().position(), camera->transform().right()) > 0;
    bool ok = markers.empty();
    if (!inSight && markers.size() == 1) {
      // On the enemy's side of the screen, and the arrow drawn pointing straight out from the centre.
      engine::ScreenRect drawn = markers[0]->GetComponent<engine::RectTransform>()->ComputeScreenRect();
      engine::Vec2 out = drawn.Center() - engine::Vec2{screen.x * 0.5f, screen.y * 0.5f};
      float turn = drawn.rotationDeg * engine::Deg2Rad;
      float along = (-std::sin(turn) * out.x + std::cos(turn) * out.y) / std::hypot(out.x, out.y);
      ok = (out.x > 0) == right && along > 0.95f;
    } else if (!inSight) {
      ok = false;
    }
    if (!ok && !wrong++)
      first = "frame " + std::to_string(f) + (inSight ? ": in sight with " : ": out of sight with ") +
              std::to_string(markers.size()) + " markers";
  });
  EXPECT_EQ(drawing, 0) << "a marker showed before the drive";
  EXPECT_GT(seen, 5);
  EXPECT_GT(unseen, 5) << "the enemy never left the view: nothing was checked";
  EXPECT_EQ(wrong, 0) << first;
}
