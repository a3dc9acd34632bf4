// Each configuration value that changes play, set to an unusual value in a copy of the configuration, shows
// its effect: a read replaced by the default value would fail here, where every other test plays the shipped
// values.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/physics/components/HingeJoint.h"
#include "engine/ui/Slider.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"
#include "game/drawing/SphereConnector.h"
#include "game/ui/UIMediator.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/LavaMovement.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "tests/support/ScenarioFixture.h"
#include "tests/support/StandardVehicle.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

constexpr long ConfigLaunched = StandardGoFrame;

// What one run saw, for the cases to judge.
struct Seen {
  Events events;
  std::vector<float> springs;         // the spring strength of every joint between two drawn spheres
  std::vector<float> enemySprings;    // the same between two spheres of an enemy
  float sliderMax = 0;                // the ink gauge's size while drawing
  std::vector<long> steeringChanges;  // frames on which the first enemy's steering value changed
  float lavaTravel = 0;               // how far the lava moved over the first second of play
  float frontWheelSpeed = 0;          // the fastest front wheel on the ground, stick fully up
  long playingFrame = -1;             // the frame the phase became Playing
};

struct Case {
  const char* name;
  Json::json_pointer field;
  Json value;
  const char* level;
  std::string script;
  long frames;
  std::function<void(const Seen&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

long ConfigPhaseFrame(const Events& events, const std::string& phase) {
  return FrameOf(events, "phase", "phase", phase);
}

class ConfigEffect : public ScenarioTest, public ::testing::WithParamInterface<Case> {
 protected:
  Seen Play(const Case& c) {
    fs::path assets = CopyAssets();
    Json config;
    std::ifstream(assets / "config.json") >> config;
    config[c.field] = c.value;
    std::ofstream(assets / "config.json") << config.dump(2);
    level_ = c.level;
    Seen seen;
    engine::Vec3 lavaStart{};
    long lavaFrom = -1;
    float lastSteer = NAN;
    seen.events = RunUntil(c.script, c.frames, /*dev=*/true, [&](app::GameHost& h, const Events& sofar) {
      long f = h.FrameIndex();
      auto* input = game::ServiceLocator::InputController();
      if (auto* ui = game::ServiceLocator::UIMediator(); ui && f == 20)
        if (engine::Slider* s = ui->DrawLineSlider()) seen.sliderMax = s->maxValue();
      if (f == ConfigLaunched - 1) {
        std::set<game::SphereConnector*> enemies;
        for (auto* e : AllOf<game::Enemy>(h.scene()))
          for (auto& s : e->Connections())
            if (s) enemies.insert(s.Get());
        for (auto* s : AllOf<game::SphereConnector>(h.scene()))
          for (auto& j : s->HingeJoints)
            if (j && j->connectedBody && j->connectedBody->gameObject().GetComponent<game::SphereConnector>())
              (enemies.count(s) ? seen.enemySprings : seen.springs).push_back(j->spring.strength);
      }
      for (auto& d : game::EnemyController::Controllers())
        if (d && d->OwnerScene() == &h.scene()) {
          float steer = d->Direction().x;
          if (!std::isnan(lastSteer) && steer != lastSteer) seen.steeringChanges.push_back(f);
          lastSteer = steer;
          break;
        }
      auto lava = AllOf<game::LavaMovement>(h.scene());
      long playing = ConfigPhaseFrame(sofar, "Playing");
      if (!lava.empty() && playing >= 0) {
        // Frames are counted from the first one that sees the phase.
        if (lavaFrom < 0) {
          lavaFrom = f;
          lavaStart = lava[0]->transform().position();
        }
        if (f == lavaFrom + 60) seen.lavaTravel = (lava[0]->transform().position() - lavaStart).Length();
      }
      if (input && playing >= 0 && f > playing + 30)
        for (auto& w : input->Wheels)
          if (w && w->IsFrontWheel && w->IsGrounded() && w->Rb)
            seen.frontWheelSpeed = std::max(seen.frontWheelSpeed, w->Rb->velocity().Length());
      return false;
    });
    seen.playingFrame = ConfigPhaseFrame(seen.events, "Playing");
    return seen;
  }
};

std::string ConfigThen(const std::string& lines) { return StandardDrawAndGo() + lines; }

TEST_P(ConfigEffect, ChangesPlay) { GetParam().check(Play(GetParam())); }

const Case Cases[] = {
    {"SpringForce", "/Настройки джоинтов/SpringForce"_json_pointer, 37, "levels/workshop.json",
     ConfigThen(""), 79,
     [](const Seen& s) {
       ASSERT_FALSE(s.springs.empty());
       for (float k : s.springs) EXPECT_EQ(k, 37);
     }},
    {"MaxSliderValue", "/Максимальное значение слайдера/MaxSliderValue"_json_pointer, 6.5,
     "levels/workshop.json", ConfigThen(""), 30, [](const Seen& s) { EXPECT_EQ(s.sliderMax, 6.5f); }},
    {"DelayBetweenPlay", "/Настройки линии/DelayBetweenPlay"_json_pointer, 1000, "levels/workshop.json",
     ConfigThen(""), 200, [](const Seen& s) { EXPECT_NEAR(s.playingFrame, ConfigLaunched + 60, 1); }},
    {"LavaSpeed", "/Создание врага/LavaSpeed"_json_pointer, 1.0, "levels/level6.json", ConfigThen(""), 600,
     [](const Seen& s) { EXPECT_NEAR(s.lavaTravel, 1, 0.05f) << "a second at a unit a second"; }},
    {"DelayBetweenChangeDirection", "/Создание врага/DelayBetweenChangeDirection"_json_pointer, 0.5,
     "levels/level1.json", ConfigThen(""), 600,
     [](const Seen& s) {
       ASSERT_GE(s.steeringChanges.size(), 4u) << "a new steering value every half second";
       for (size_t i = 1; i < s.steeringChanges.size(); ++i)
         EXPECT_NEAR(s.steeringChanges[i] - s.steeringChanges[i - 1], 30, 1);
     }},
    {"MoveSpeed", "/Настройки передвижения/MoveSpeed"_json_pointer, 5, "levels/workshop.json",
     ConfigThen(R"({"frame":270,"joystick":[0,1]})"), 400,
     [](const Seen& s) { EXPECT_NEAR(s.frontWheelSpeed, 5, 0.5f); }},
    {"TimeToShowFinishUI", "/Задержка перед показом окна проигрыша~1победы/TimeToShowFinishUI"_json_pointer,
     500, "levels/workshop.json", ConfigThen(R"({"frame":300,"key":"L"})"), 400,
     [](const Seen& s) {
       long failed = FrameOf(s.events, "result", "result", "failed");
       long popup = FrameOf(s.events, "popup", "name", "failed");
       ASSERT_GE(failed, 0);
       ASSERT_GE(popup, 0);
       EXPECT_NEAR(popup - failed, 30, 1) << "half a second after the loss";
     }},
};

INSTANTIATE_TEST_SUITE_P(Config, ConfigEffect, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
