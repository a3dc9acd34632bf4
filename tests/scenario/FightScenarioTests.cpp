// Fights played headless: weapons, lava, destroyers, enemy drivers and what ends a level.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/input/Joystick.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/vehicle/Damage.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/SphereConnectorDestroyer.h"
#include "game/vehicle/Weapon.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;

// The suites, each named for what its tests check.
using WinTest = ScenarioTest;
using RetryTest = ScenarioTest;
namespace fs = std::filesystem;

namespace {

// The standard vehicle: one stroke from the body down past the rear spawner and along to the front one.
const std::string DrawAndGo = R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" + StandardStroke +
                              R"(,"frames":60}
{"frame":80,"click":"startGameButton"}
)";
constexpr long Playing = 80 + 180;  // the start-game frame plus the 3 s settling delay

class FightTest : public ScenarioTest {
 protected:
  /// The workshop arena (body, spawners, walls, no enemy) with `extra` objects added; played through --level.
  void UseLevel(const std::vector<Json>& extra) { UseWorkshopWith(extra); }
  static Json Enemy(const std::string& name, engine::Vec3 at, float yaw) {
    return {{"template", "enemies/enemy1.json"},
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {0, yaw, 0}}};
  }
  /// A solid slab of the ground layer over the arena, tilted about x: `pitch` > 0 makes it descend along +z.
  static Json GroundSlab(engine::Vec3 at, engine::Vec3 size, float pitch) {
    return {{"name", "Overhang"},
            {"layer", 7},
            {"position", {at.x, at.y, at.z}},
            {"rotation", {pitch, 0, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
  }
  static Json Lava(engine::Vec3 at, engine::Vec3 size, engine::Vec3 to) {
    return {{"name", "Lava"},
            {"layer", 12},
            {"position", {at.x, at.y, at.z}},
            {"components",
             {{{"type", "RigidBody"}, {"isKinematic", true}},
              {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}},
              {{"type", "LavaMovement"}, {"_destinationPoint", {to.x, to.y, to.z}}}}}};
  }
};

}  // namespace

TEST_F(WinTest, Level1WonByDrivingAtItsEnemyFollowsWithPopupStarsAndSave) {
  level_ = "levels/level1.json";
  std::string script = std::string(DrawAndGo) + R"({"frame":270,"chase":"enemy"})";
  Events run = Run(script, 1200);
  long complete = FrameOf(run, "event", "name", "OnComplete");
  ASSERT_GT(complete, Playing);
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Field(*result, "cause"), "enemies");
  EXPECT_GT(FrameOf(run, "broken", "by", "weapon") + FrameOf(run, "killed", "by", "weapon"), 0)
      << "the win came from the weapon";
  EXPECT_EQ(FrameOf(run, "destroyed", "what", "driver"), complete);
  const Json* save = First(run, "save");
  ASSERT_NE(save, nullptr);
  EXPECT_NE(Field(*save, "value").get<std::string>().find("\"LevelIndex\":1"), std::string::npos);
  EXPECT_EQ(FrameOf(run, "popup", "name", "complete"), complete + 120);  // TimeToShowFinishUI 2000 ms
  ASSERT_NE(First(run, "stars"), nullptr);
}

TEST_F(FightTest, TheEnemysWeaponBreakingThePlayersSpheresUntilNoWheelIsHeldFailsTheLevel) {
  // A frame that holds the wheels but not the body, driven at an enemy close ahead: its lance takes the frame
  // apart before the body, fallen to the ground, has lain there long enough to be out.
  UseLevel({Enemy("Foe", {0, 0, 4}, 180)});
  Events run = Run(R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":[[0,0.45,-1.35],[0,0.45,1.35]],"frames":40}
{"frame":80,"click":"startGameButton"}
{"frame":270,"chase":"enemy"})",
                   900);
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Field(*result, "result"), "failed");
  EXPECT_EQ(Field(*result, "cause"), "wheels");
  EXPECT_EQ(Field(*result, "by"), "weapon");
  long firstBreak = -1;
  for (const auto& e : Of(run, "broken"))
    if (e["vehicle"] == "player" && e["by"] == "weapon" && firstBreak < 0) firstBreak = e["frame"];
  EXPECT_GT(firstBreak, 0);
  EXPECT_LE(firstBreak, Field(*result, "frame").get<long>());
  EXPECT_EQ(Of(run, "wheel").back()["left"], 0);
}

// The trigger handler is called directly with the colliders it should judge, so the outcome
// depends on the weapon's rules and not on whether two bodies happen to meet. The enemy stands at
// z 12, well away from the drawn vehicle.
TEST_F(FightTest, WeaponRulesSpareTheOwnVehicleAndActOnlyInPlay) {
  UseLevel({Enemy("Foe", {0, 0, 12}, 180)});
  // Results are gathered here and checked after the run, because the scene's objects are reached
  // through the host inside the callback. Every flag starts false, so a callback frame that is
  // never reached fails the test instead of passing it silently.
  struct Seen {
    bool ownSphereSpared = false, ownCoreSpared = false, otherSphereBroken = false, otherCoreKilled = false;
    bool quietBeforePlay = false;
  } seen;
  Run(DrawAndGo, Playing + 3, false, [&](app::GameHost& h) {
    engine::Scene& scene = h.scene();
    auto* input = game::ServiceLocator::InputController();
    auto* body = input->PlayerConnectedPart.Get();
    game::Enemy* foe = AllOf<game::Enemy>(scene).front();
    game::Weapon* weapon = body->gameObject().GetComponentInChildren<game::Weapon>();
    game::SphereConnector* foeSphere = foe->Connectors.front().Get();
    // The stroke runs from frame 10 to frame 70 and Go is pressed at frame 80, so here the vehicle
    // is already drawn and the launch is still to come.
    if (h.FrameIndex() == 70) {
      // Armed by hand while drawing: the rule still tests the phase.
      weapon->Init();
      weapon->OnTriggerBegin(*foeSphere->Collider);
      weapon->OnTriggerBegin(*foe->MainPart->gameObject().GetComponent<engine::Collider>());
      // An empty death cause means that the core is still alive; a kill writes its reason there,
      // such as "weapon".
      seen.quietBeforePlay = !foeSphere->IsBreaking() && foe->MainPart->DeathCause().empty();
    }
    if (h.FrameIndex() == Playing + 2) {
      // The player's own parts are tried first and the enemy's core last. That core belongs to the
      // only driver, whose end completes the level, and the weapon acts in play alone: after the
      // kill, an own part could be spared for the wrong reason.
      game::SphereConnector* own = input->SphereConnectors.front().Get();
      weapon->OnTriggerBegin(*own->Collider);
      seen.ownSphereSpared = !own->IsBreaking();
      weapon->OnTriggerBegin(*body->MainPart->gameObject().GetComponent<engine::Collider>());
      seen.ownCoreSpared = body->MainPart->DeathCause().empty();
      weapon->OnTriggerBegin(*foeSphere->Collider);
      seen.otherSphereBroken = foeSphere->IsBreaking();
      weapon->OnTriggerBegin(*foe->MainPart->gameObject().GetComponent<engine::Collider>());
      seen.otherCoreKilled = foe->MainPart->DeathCause() == "weapon";
    }
  });
  EXPECT_TRUE(seen.quietBeforePlay);
  EXPECT_TRUE(seen.ownSphereSpared);
  EXPECT_TRUE(seen.ownCoreSpared);
  EXPECT_TRUE(seen.otherSphereBroken);
  EXPECT_TRUE(seen.otherCoreKilled);
}

TEST_F(FightTest, FirstOfTwoDriversDestroyedDoesNotCompleteTheSecondDoes) {
  UseLevel({Enemy("Left", {-8, 0, 14}, 180), Enemy("Right", {8, 0, 14}, 180)});
  // The enemies are searched for anew on each call, so no pointer to a vehicle is held across the
  // frames in which another one is destroyed.
  auto kill = [](engine::Scene& scene, const std::string& name) {
    for (game::Enemy* e : AllOf<game::Enemy>(scene))
      if (e->gameObject().parent()->name() == name) game::KillCore(*e->MainPart, "weapon");
  };
  size_t driversAfterFirst = 0;
  Events run = Run(DrawAndGo, Playing + 80, false, [&](app::GameHost& h) {
    if (h.FrameIndex() == Playing + 10) kill(h.scene(), "Left");
    // Ten frames after the kill the destroyed driver must have left the list of controllers. A
    // stale entry would give 2 here, and the level would then seem to have a driver left after the
    // second kill.
    if (h.FrameIndex() == Playing + 20) driversAfterFirst = game::EnemyController::Controllers().size();
    if (h.FrameIndex() == Playing + 40) kill(h.scene(), "Right");
  });
  EXPECT_EQ(driversAfterFirst, 1u);
  Events drivers = Of(run, "destroyed");
  ASSERT_EQ(drivers.size(), 2u);
  EXPECT_EQ(drivers[0]["name"], "Left");
  // The reason separates a driver lost with its core from one removed along with its level, which
  // is logged as "level" and must not count towards a win.
  EXPECT_EQ(drivers[0]["why"], "core");
  long complete = FrameOf(run, "event", "name", "OnComplete");
  EXPECT_EQ(complete, drivers[1]["frame"].get<long>()) << "only the second driver's end completes the level";
  // Nothing may be raised after the completion, so a late failure or a new start would show up
  // here.
  EXPECT_EQ(Raised(run).back(), "OnComplete");
}

TEST_F(FightTest, TheChaseBacksOutOfAWallItIsHeldAgainst) {
  // The only enemy stands beyond the arena's far wall, on a slab of its own: the chase drives into the
  // wall and, held there, must back out and come again rather than push for ever.
  UseLevel({GroundSlab({0, -0.5f, 27}, {12, 1, 12}, 0), Enemy("Foe", {0, 0, 27}, 180)});
  std::vector<long> backing;  // frames on which the chase held the stick back
  Run(std::string(DrawAndGo) + R"({"frame":260,"chase":"enemy"})", 260 + 60 * 40, false,
      [&](app::GameHost& h) {
        h.scene().ForEach<engine::Joystick>([&](engine::Joystick& j) {
          if (j.Vertical() < 0) backing.push_back(h.FrameIndex());
        });
      });
  ASSERT_FALSE(backing.empty()) << "it never backed out";
  long first = backing.front();
  size_t run = 1;
  while (run < backing.size() && backing[run] == first + long(run)) ++run;
  EXPECT_NEAR(double(run), 90, 3) << "a backing lasts 1.5 s";
  EXPECT_GT(first, 260 + 60 * 2) << "not before it was held for 2 s";
  EXPECT_GT(backing.size(), run) << "and it comes again, held again, backs out again";
}

// Rebuilding the level destroys its only driver, which looks much like a win. The reset comes at
// frame 300, in play, and the run goes on for twenty more frames so that a false completion has
// time to appear in the log.
TEST_F(FightTest, ALevelRebuiltInPlayIsNoWin) {
  UseLevel({Enemy("Foe", {0, 0, 14}, 180)});
  std::string script = std::string(DrawAndGo) + R"({"frame":300,"console":"ResetLevel"})";
  Events run = Run(script, 320, true);
  EXPECT_EQ(FrameOf(run, "event", "name", "OnComplete"), -1);
  EXPECT_EQ(FrameOf(run, "destroyed", "why", "level"), 300);
}

TEST_F(FightTest, PlayersCoreTouchingLavaFailsTheLevel) {
  // A slab at the core's height sweeps over the body: only the core (on top of the body) meets it.
  UseLevel({Lava({0, 1.75f, 2.5f}, {6, 0.3f, 1}, {0, 1.75f, -19}), Enemy("Foe", {12, 0, 14}, 180)});
  std::string reason;
  Events run =
      Run(std::string(DrawAndGo) + R"({"frame":200,"timeScale":30})", 600, false, [&](app::GameHost& h) {
        for (auto* text : AllOf<engine::Text>(h.scene()))
          if (text->gameObject().name() == "Reason" && text->gameObject().activeInHierarchy())
            reason = text->text;
      });
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Field(*result, "result"), "failed");
  EXPECT_EQ(Field(*result, "cause"), "core");
  EXPECT_EQ(Field(*result, "by"), "lava");
  EXPECT_EQ(FrameOf(run, "killed", "vehicle", "player"), FrameOf(run, "event", "name", "OnFailed"));
  // The failed popup says why, in the log and on the screen.
  const Json* popup = First(run, "popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->value("reason", ""), "Your core touched the lava.");
  EXPECT_EQ(reason, "Your core touched\nthe lava.");
}

TEST_F(FightTest, LavaStandsStillUntilPlayAndGoesBackOnEveryStart) {
  UseLevel({Lava({0, 0.6f, -10}, {10, 1.2f, 1}, {0, 0.6f, -19})});
  float atLaunch = 0, later = 0, afterRestart = 0;
  // Lost with the developer key, then "try again" from the failed popup: the level starts over.
  std::string script = std::string(DrawAndGo) + R"({"frame":900,"key":"L"}
{"frame":1040,"click":"restartLevelButton"})";
  // The developer flag is on because the script loses with the L key. The loss is at frame 900 and
  // the click at 1040, which leaves 140 frames for the delay before the popup and for its button
  // to appear.
  Run(script, 1060, true, [&](app::GameHost& h) {
    engine::GameObject* lava = h.scene().Find("Workshop/Lava");
    // The object is looked up by path in every frame since the restart builds the level again; a
    // pointer kept from before would refer to the old lava.
    if (!lava) return;
    float z = lava->transform().position().z;
    if (h.FrameIndex() == 200) atLaunch = z;  // drawing, then the launch: not yet in play
    if (h.FrameIndex() == Playing + 600) later = z;
    if (h.FrameIndex() == 1060) afterRestart = z;
  });
  EXPECT_FLOAT_EQ(atLaunch, -10);
  // The sample at frame 860 comes before the loss at 900. The tolerance of 0.05 equals half a
  // second of travel, room for the exact frame in which the movement starts; the two resting
  // positions are compared without such room.
  EXPECT_NEAR(later, -11, 0.05) << "0.1 units/s for 10 s towards z -19";
  EXPECT_FLOAT_EQ(afterRestart, -10);
}

TEST_F(FightTest, DestroyerDeletesSpheresOnlyInItsFirstThreeSeconds) {
  UseLevel({{{"template", "templates/destroyer.json"}, {"position", {0, 0.6, -1.0}}}});
  struct Case {
    long drawFrame;
    bool deleted;
  };
  for (Case c : {Case{10, true}, Case{240, false}}) {
    std::string f = std::to_string(c.drawFrame);
    std::string script = R"({"frame":5,"click":"startPlayButton"}
{"frame":)" + f + R"(,"dragWorld":)" +
                         StandardStroke + R"(,"frames":60})";
    Events run = Run(script, c.drawFrame + 70);
    EXPECT_EQ(FrameOf(run, "broken", "by", "destroyer") >= 0, c.deleted) << "stroke drawn at frame " << f;
  }
}

TEST_F(FightTest, ALiveDestroyerShowsItselfAndItsTimeRunningOut) {
  UseLevel({{{"template", "templates/destroyer.json"}, {"position", {0, 0.6, -1.0}}}});
  struct Seen {
    long frame;
    float shellAlpha, fill, left;
    size_t edges;
  };
  std::vector<Seen> seen;
  long gone = -1;
  Run("", 200, false, [&](app::GameHost& h) {
    auto destroyers = AllOf<game::SphereConnectorDestroyer>(h.scene());
    if (destroyers.empty()) {
      if (gone < 0) gone = h.FrameIndex() - 1;  // the frame just played
      return;
    }
    game::SphereConnectorDestroyer& d = *destroyers.front();
    engine::GameObject& o = d.gameObject();
    seen.push_back({h.FrameIndex() - 1, o.GetComponent<engine::MeshRenderer>()->color.a,
                    o.FindChild("Timer")->GetComponent<engine::MeshRenderer>()->size.y, d.TimeLeft(),
                    o.GetComponent<engine::LineRenderer>()->points.size()});
  });
  ASSERT_GT(seen.size(), 170u);
  EXPECT_NEAR(gone, 180, 1) << "three seconds";
  for (size_t i = 1; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    EXPECT_GE(s.shellAlpha, 0.3f) << "frame " << s.frame << ": the volume is plain to see while it is live";
    EXPECT_EQ(s.edges, 16u) << "its twelve edges drawn";
    EXPECT_LT(s.fill, seen[i - 1].fill) << "frame " << s.frame << ": the fill drains";
    EXPECT_NEAR(s.fill / seen[1].fill, s.left / seen[1].left, 1e-3f) << "as its time does";
  }
  EXPECT_LT(seen.back().fill, 0.05f);
}

TEST_F(FightTest, ABrokenSphereAndADeadCoreFlareOverTheWorld) {
  UseLevel({Enemy("Foe", {0, 0, 14}, 180)});
  struct Flare {
    engine::Vec3 at;
    float firstWidth = 0, width = 0, alpha = 1;
    long last = -1;
  };
  std::map<std::string, Flare> flares;  // by what was hit
  engine::Vec3 coreAt{}, sphereAt{};
  Run(DrawAndGo, Playing + 60, false, [&](app::GameHost& h) {
    game::Enemy* foe = AllOf<game::Enemy>(h.scene()).front();
    if (h.FrameIndex() == Playing + 10) {
      game::SphereConnector* sphere = foe->Connectors.back().Get();
      sphereAt = sphere->transform().position();
      game::BreakSphere(*sphere, "weapon");
      coreAt = foe->MainPart->transform().position();
      game::KillCore(*foe->MainPart, "weapon");
    }
    for (auto* line : AllOf<engine::LineRenderer>(h.scene())) {
      if (line->gameObject().name() != "Flash") continue;
      ASSERT_TRUE(line->onTop) << "drawn over the vehicles that stand between it and the camera";
      engine::Vec3 p = line->points.at(0);
      Flare& f = flares[(p - coreAt).Length() < 1e-3f     ? "core"
                        : (p - sphereAt).Length() < 1e-3f ? "sphere"
                                                          : "?"];
      if (f.last < 0) f.firstWidth = line->width;
      f.width = line->width;
      f.alpha = line->color.a;
      f.last = h.FrameIndex() - 1;
    }
  });
  ASSERT_EQ(flares.size(), 2u) << "one flare each, where the hits landed";
  const long hit = Playing + 10;
  for (const auto& [what, f] : flares) {
    EXPECT_GT(f.width, f.firstWidth * 2) << what << " flare swells";
    EXPECT_LT(f.alpha, 0.2f) << what << " and fades";
    EXPECT_LT(f.last, hit + 45) << what << " flare is gone within its time";
  }
  EXPECT_GT(flares["core"].width, flares["sphere"].width) << "a dead core flares larger than a broken sphere";
  EXPECT_GT(flares["core"].last, flares["sphere"].last) << "and longer";
}

TEST_F(FightTest, AnEnemyDriverTurnsAndDrivesOnlyItsGroundedFrontWheels) {
  UseLevel({Enemy("Foe", {0, 0, 14}, 180)});
  int driven = 0, left = 0;
  Run(DrawAndGo, Playing + 120, false, [&](app::GameHost& h) {
    // One frame is examined, about two seconds into play, when the vehicle has had time to settle
    // and the driver to choose a direction.
    if (h.FrameIndex() != Playing + 119) return;
    game::EnemyController* driver = game::EnemyController::Controllers().front().Get();
    // A failed ASSERT leaves just this callback, not the test; the counts then stay 0 and the
    // checks after the run fail as well.
    ASSERT_NE(driver, nullptr);
    const game::Config& config = *game::ServiceLocator::Config();
    engine::Vec2 d = driver->Direction();
    struct Before {
      engine::Vec3 velocity;
      float steer;
    };
    // OnStep overwrites velocity and steering, so the old values are kept by wheel index, in the
    // same order as driver->Wheels.
    std::vector<Before> before;
    engine::Vec3 rolling{};  // where the rear wheels roll: the vehicle's heading
    for (auto& w : driver->Wheels) {
      before.push_back({w->Rb->velocity(), w->SteerDegrees()});
      if (!w->IsFrontWheel) rolling += w->RollingDirection();
    }
    // With x before z, atan2 gives a yaw measured from +z: a heading along +x gives 90 degrees.
    // The sum of the rear directions needs no normalising since only its ratio matters.
    const float vehicle = std::atan2(rolling.x, rolling.z) * 180.0f / float(M_PI);
    driver->OnStep();  // one driving step, read before the solver touches the wheels
    for (size_t i = 0; i < driver->Wheels.size(); ++i) {
      game::WheelConnectedPart& w = *driver->Wheels[i];
      if (w.IsFrontWheel && w.IsGrounded()) {
        ++driven;
        const float returning = std::exp(-h.scene().time().fixedDeltaTime / w.SteerReturnTime);
        // The order matters: the stick's turn is added, the sum then decays towards zero, and the
        // lock limits the result last. With a step of 0.02 s and a return time of 0.2 s, for
        // example, the factor would be e^-0.1, about 0.9.
        const float steer =
            std::clamp((before[i].steer + d.x * config.RotateSpeed) * returning, -w.SteerLock, w.SteerLock);
        EXPECT_NEAR(w.SteerDegrees(), steer, 1e-3f) << "the stick turns the steering, which springs back";
        engine::Vec3 v = w.Rb->velocity();
        EXPECT_EQ(v.y, 0) << "a level heading leaves no vertical speed";
        EXPECT_NEAR(v.Length(), config.MoveSpeed * std::fabs(d.y), 1e-4f);
        engine::Vec3 along = engine::Quat::Euler(0, vehicle + steer, 0) * engine::Vec3::Forward();
        // The length check above cannot tell forward from reverse. Here d.y keeps its sign, so a
        // driver that backs away must move against `along`.
        EXPECT_NEAR((v - along * (config.MoveSpeed * d.y)).Length(), 0, 1e-3f)
            << "steered from the vehicle's heading";
        // The wheel's forward may tilt up or down a little, so it is flattened and normalised
        // before it is compared with the level heading.
        engine::Vec3 f = w.transform().forward();
        EXPECT_NEAR((engine::Vec3{f.x, 0, f.z}.Normalized() - along).Length(), 0, 1e-2f)
            << "it points where it drives";
      } else {
        ++left;
        // Exact equality is meant: a rear wheel, or one off the ground, must not be written to at
        // all.
        EXPECT_EQ(w.Rb->velocity(), before[i].velocity) << w.gameObject().name();
      }
    }
  });
  // Two driven wheels also prove that both front wheels were grounded in the examined frame;
  // otherwise the checks inside the loop might not have run.
  EXPECT_EQ(driven, 2);
  EXPECT_EQ(left, 2);
}

// The near edge of the ramp's upper face lies at about y -0.12, z 3, and the far edge at about y
// 0.72, z 8.9, so there is no step at the foot.
TEST_F(FightTest, AVehicleDrivesUpARamp) {
  // The ramp rises from the flat; while a wheel touches both, the end of the flat's contact must not leave it
  // ungrounded and undriven.
  UseLevel({{{"name", "Ramp"},
             {"layer", 7},
             {"position", {0, 0.1, 6}},
             {"rotation", {-8, 0, 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {4, 0.4, 6}}}}}}});
  // This holds the largest z reached, not a height; more than 6 means that the body has passed the
  // ramp's centre.
  float highest = 0;
  Run(std::string(DrawAndGo) + R"({"frame":270,"joystick":[0,1]})", 270 + 600, false, [&](app::GameHost&) {
    if (auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get())
      highest = std::max(highest, body->transform().position().z);
  });
  EXPECT_GT(highest, 6.0f) << "stalled at the foot of the ramp (z 3)";
}

TEST_F(FightTest, PlayersCoreTouchingTheGroundFailsTheLevel) {
  // Driving on under an overhang of the ground layer that comes lower and lower: the core, the highest part
  // of the vehicle, is the first to meet it, while the wheels have touched the ground all along.
  UseLevel({GroundSlab({0, 1.7f, 10}, {6, 1, 16}, 10), Enemy("Foe", {12, 0, 14}, 180)});
  std::string reason;
  float reachedZ = 0;
  Events run =
      Run(std::string(DrawAndGo) + R"({"frame":270,"joystick":[0,1]})", 900, false, [&](app::GameHost& h) {
        if (auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get())
          if (body->MainPart && body->MainPart->DeathCause().empty())
            reachedZ = body->transform().position().z;
        for (auto* text : AllOf<engine::Text>(h.scene()))
          if (text->gameObject().name() == "Reason" && text->gameObject().activeInHierarchy())
            reason = text->text;
      });
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr) << "drove to z " << reachedZ << " without a result";
  EXPECT_EQ(Field(*result, "result"), "failed");
  EXPECT_EQ(Field(*result, "cause"), "core");
  EXPECT_EQ(Field(*result, "by"), "ground");
  long failed = FrameOf(run, "event", "name", "OnFailed");
  EXPECT_GT(failed, Playing + 60) << "failed before the drive reached the overhang";
  EXPECT_EQ(FrameOf(run, "killed", "by", "ground"), failed);
  EXPECT_EQ(Of(run, "killed").size(), 1u);
  EXPECT_EQ(Of(run, "killed")[0]["vehicle"], "player");
  EXPECT_GT(reachedZ, 3.0f) << "the core died before it was under the overhang";
  const Json* popup = First(run, "popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->value("reason", ""), "Your core touched the ground: the frame fell apart.");
  EXPECT_EQ(reason, "Your core touched the ground:\nthe frame fell apart.");
}

TEST_F(FightTest, TheLaunchArmsTheWeaponsAnEnemyParkedOnTheLanceDiesAtTheLaunchNotBefore) {
  // An enemy across the player's path with its core on the player's lance the whole time
  // the vehicle is drawn.
  UseLevel({Enemy("Foe", {-0.19f, 0, 1.9f}, 90)});
  long armedAt = -1, collidingAt = -1;
  bool armedWhileDrawing = false;
  Events run = RunUntil(DrawAndGo, Playing + 30, false, [&](app::GameHost& h, const Events& log) {
    auto* body = game::ServiceLocator::InputController()->PlayerConnectedPart.Get();
    game::Weapon* weapon = body ? body->gameObject().GetComponentInChildren<game::Weapon>(true) : nullptr;
    if (!weapon) return false;
    auto* collider = weapon->gameObject().GetComponent<engine::Collider>();
    bool playing = FrameOf(log, "phase", "phase", "Playing") >= 0;
    if (!playing && (weapon->IsArmed() || collider->enabled())) armedWhileDrawing = true;
    long played = h.FrameIndex() - 1;  // the frame just played, as the log numbers it
    if (armedAt < 0 && weapon->IsArmed()) armedAt = played;
    if (collidingAt < 0 && collider->enabled()) collidingAt = played;
    return false;
  });
  long playing = FrameOf(run, "phase", "phase", "Playing");
  ASSERT_GT(playing, 80);
  EXPECT_FALSE(armedWhileDrawing);
  EXPECT_EQ(armedAt, playing);
  EXPECT_EQ(collidingAt, playing);
  // Nothing broke or died through the seconds of drawing and settling with the core on the lance; in the
  // first steps of play it dies, and with the only driver gone the level is won.
  const Json* killed = First(run, "killed");
  ASSERT_NE(killed, nullptr);
  EXPECT_EQ(Field(*killed, "by"), "weapon");
  EXPECT_EQ(Field(*killed, "vehicle"), "Foe");
  EXPECT_GE(Field(*killed, "frame").get<long>(), playing);
  EXPECT_LE(Field(*killed, "frame").get<long>(), playing + 2);
  for (const auto& e : Of(run, "broken")) EXPECT_GE(e["frame"].get<long>(), playing) << e.dump();
  EXPECT_EQ(FrameOf(run, "event", "name", "OnComplete"), Field(*killed, "frame").get<long>());
}

TEST_F(RetryTest, EveryAttemptLeavesTheSceneAsTheFirstDid) {
  // Six launches on level 1, each restarted from the pause panel a second into the fight: the scene's top
  // holds what it held in the first fight (the enemy's camera centre goes with its driver).
  level_ = "levels/level1.json";
  constexpr long Attempt = 400, Fighting = 80 + 180 + 60;  // frames per attempt; a second into its fight
  std::string script;
  for (long a = 0; a < 6; ++a) {
    auto at = [&](long f) { return R"({"frame":)" + std::to_string(a * Attempt + f); };
    script += at(5) +
              R"(,"click":"startPlayButton"})"
              "\n" +
              at(10) + R"(,"dragWorld":)" + StandardStroke +
              R"(,"frames":60})"
              "\n" +
              at(80) +
              R"(,"click":"startGameButton"})"
              "\n" +
              at(Fighting + 1) +
              R"(,"click":"pauseButton"})"
              "\n" +
              at(Fighting + 3) +
              R"(,"click":"pauseRestartButton"})"
              "\n";
  }
  std::vector<std::map<std::string, int>> roots;
  Run(script, 6 * Attempt, false, [&](app::GameHost& h) {
    if (h.FrameIndex() % Attempt != Fighting) return;
    std::map<std::string, int>& names = roots.emplace_back();
    for (const auto& r : h.scene().roots())
      if (r->IsAlive()) ++names[r->name()];
  });
  ASSERT_EQ(roots.size(), 6u);
  EXPECT_EQ(roots[0]["EnemyCenter"], 1) << "the first fight has its enemy's centre";
  EXPECT_EQ(roots[5], roots[0]);
}

namespace {

// The rule that puts a vehicle out of the fight, played for each way a vehicle can end up unable to fight,
// for the player's vehicle and for an enemy. At one frame the vehicle is put into that state by hand (turned
// and moved as one rigid piece, or its body cut from its frame) on the ground or on a table that is not
// ground; from then on the rule must take it out after 3 s, and not before.
struct OutCase {
  const char* name;
  const char* by;     // what the rule must say; empty: still fighting, never out
  float roll;         // degrees turned about the vehicle's forward axis
  bool onTable;       // set down on a table of a layer that is not ground (its wheels find no ground there)
  bool cutBody;       // the body alone, cut from its frame, is moved (next to it, or onto the table)
  bool enemy;         // the enemy's vehicle instead of the player's
  const char* words;  // the player's popup
};

void PrintTo(const OutCase& c, std::ostream* os) { *os << (c.enemy ? "enemy " : "player ") << c.name; }

constexpr long Tipped = Playing + 30;  // the frame the vehicle is put into its state
constexpr float TableTop = 1.0f;

class OutRuleTest : public FightTest, public ::testing::WithParamInterface<OutCase> {
 protected:
  /// Every rigid body of the vehicle, its body first.
  static std::vector<engine::GameObject*> Parts(engine::Scene& scene, bool enemy) {
    std::vector<engine::GameObject*> parts;
    if (enemy) {
      engine::GameObject* root = scene.Find("Workshop/Foe");
      parts.push_back(root->FindChild("Enemy"));
      for (const auto& child : root->children())
        if (child->GetComponent<engine::RigidBody>() && child.get() != parts[0]) parts.push_back(child.get());
      return parts;
    }
    auto* input = game::ServiceLocator::InputController();
    parts.push_back(&input->PlayerConnectedPart->gameObject());
    for (auto& s : input->SphereConnectors)
      if (s) parts.push_back(&s->gameObject());
    for (auto& w : input->Wheels)
      if (w) parts.push_back(&w->gameObject());
    return parts;
  }

  /// Turns the parts by `roll` about the body's forward axis and sets them down as one piece, at rest, with
  /// their lowest centre half a unit above `surface` at `(x, z)` (or where the body stands).
  static void SetDown(const std::vector<engine::GameObject*>& parts, float roll, float surface,
                      std::optional<engine::Vec2> at) {
    engine::Transform& body = parts[0]->transform();
    const engine::Vec3 pivot = body.position();
    const engine::Quat turn = engine::Quat::AngleAxis(roll, body.forward());
    float lowest = 1e9f;
    for (auto* o : parts) lowest = std::min(lowest, (turn * (o->transform().position() - pivot)).y);
    // A lone body rests on its own box, half its height below its centre.
    float clearance = parts.size() == 1 ? 0.27f : 0.5f;
    engine::Vec3 to{at ? at->x : pivot.x, surface + clearance - lowest, at ? at->y : pivot.z};
    for (auto* o : parts) {
      engine::Transform& t = o->transform();
      t.SetPositionAndRotation(to + turn * (t.position() - pivot), turn * t.rotation());
      if (auto* rb = o->GetComponent<engine::RigidBody>()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
      }
    }
  }
};

}  // namespace

TEST_P(OutRuleTest, AVehicleThatCannotFightIsOutAfterThreeSeconds) {
  const OutCase c = GetParam();
  const engine::Vec2 foeAt{0, 10};
  UseLevel({Enemy("Foe", {foeAt.x, 0, foeAt.y}, 0),
            {{"name", "Table"},
             {"position", {6, TableTop / 2, c.enemy ? foeAt.y : 0}},
             {"components", {{{"type", "BoxCollider"}, {"size", {4, TableTop, 5}}}}}}});
  std::string reason;
  Events run = Run(DrawAndGo, Tipped + 420, false, [&](app::GameHost& h) {
    for (auto* text : AllOf<engine::Text>(h.scene()))
      if (text->gameObject().name() == "Reason" && text->gameObject().activeInHierarchy())
        reason = text->text;
    if (h.FrameIndex() != Tipped + 1 || !*c.by) return;  // the frame numbered Tipped has just been played
    std::vector<engine::GameObject*> parts = Parts(h.scene(), c.enemy);
    if (c.cutBody) {
      for (auto& j : parts[0]->GetComponent<game::ConnectedPart>()->JointHolders)
        if (j) h.scene().DestroyImmediate(j.Get());
      parts.resize(1);
    }
    std::optional<engine::Vec2> at;
    if (c.onTable)
      at = engine::Vec2{6, c.enemy ? foeAt.y : 0};
    else if (c.cutBody)
      at = engine::Vec2{parts[0]->transform().position().x - 2.5f, parts[0]->transform().position().z};
    SetDown(parts, c.roll, c.onTable ? TableTop : 0, at);
  });
  Events outs = Of(run, "out");
  if (!*c.by) {
    EXPECT_TRUE(outs.empty()) << outs.front().dump();
    EXPECT_EQ(First(run, "result"), nullptr);
    return;
  }
  ASSERT_EQ(outs.size(), 1u) << "never out";
  const Json& out = outs[0];
  EXPECT_EQ(out["by"], std::string(c.by));
  EXPECT_EQ(out["vehicle"], c.enemy ? "Foe" : "player");
  const long at = out["frame"];
  EXPECT_GE(at, Tipped + 180) << "out before 3 s had passed";
  EXPECT_LE(at, Tipped + 240) << "it took longer than settling and 3 s";
  const Json* result = First(run, "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Field(*result, "frame"), at);
  if (c.enemy) {
    // The enemy's end counts as a dead core's does: its driver ends and, the only one, wins the level.
    EXPECT_EQ(FrameOf(run, "destroyed", "why", "out"), at);
    EXPECT_EQ(Field(*result, "result"), "complete");
    EXPECT_EQ(Field(*result, "cause"), "enemies");
  } else {
    EXPECT_EQ(Field(*result, "result"), "failed");
    EXPECT_EQ(Field(*result, "cause"), "out");
    EXPECT_EQ(Field(*result, "by"), std::string(c.by));
    const Json* popup = First(run, "popup");
    ASSERT_NE(popup, nullptr);
    std::string words = c.words;
    EXPECT_EQ(reason, words);
    std::replace(words.begin(), words.end(), '\n', ' ');
    EXPECT_EQ(popup->value("reason", ""), words);
  }
}

namespace {
std::vector<OutCase> OutCases() {
  const OutCase player[] = {
      {"OnItsSide", "side", 90, true, false, false,
       "Your vehicle lay on its side\nfor 3 seconds: it is out."},
      {"OnItsBack", "back", 180, true, false, false,
       "Your vehicle lay on its back\nfor 3 seconds: it is out."},
      {"NoWheelDown", "wheels", 0, true, false, false,
       "Your front wheels were off\nthe ground for 3 seconds:\nit could not drive."},
      {"CoreDown", "core", 0, false, true, false, "Your core lay on the ground\nfor 3 seconds: it is out."},
      {"TornFromItsWheels", "torn", 0, true, true, false,
       "Your body was torn from\nthe wheels that drive it:\nit is out."},
      {"StillDriving", "", 0, false, false, false, ""},
  };
  std::vector<OutCase> all;
  for (OutCase c : player) {
    all.push_back(c);
    c.enemy = true;
    all.push_back(c);
  }
  return all;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Fight, OutRuleTest, ::testing::ValuesIn(OutCases()), [](const auto& param) {
  return std::string(param.param.enemy ? "Enemy" : "Player") + param.param.name;
});
