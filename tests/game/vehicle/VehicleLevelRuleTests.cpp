// The level rule that every vehicle body carries a weapon, on level trees built by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/VehicleLevelRule.h"
#include "game/vehicle/Weapon.h"
#include "game/vehicle/WheelConnectedPart.h"

namespace {

enum class Body { Player, Enemy, Wheel };
enum class Arms { None, OnTheBody, BelowTheBody, BesideTheBody };

// Attached without their start-up, which reaches for the wired game: the rule reads only the tree.
template <class T>
void Put(engine::GameObject& on) {
  on.Attach(std::make_unique<T>(), false);
}

}  // namespace

TEST(VehicleLevelRule, AVehicleBodyWithoutAWeaponOnItOrBelowItIsRefusedNamingTheLevelAndTheBody) {
  struct Case {
    const char* what;
    Body body;
    Arms arms;
    bool refused;
  };
  const Case cases[] = {
      {"the player's body, unarmed", Body::Player, Arms::None, true},
      {"an enemy's body, unarmed", Body::Enemy, Arms::None, true},
      {"an enemy armed only beside its body", Body::Enemy, Arms::BesideTheBody, true},
      {"the player's body with a weapon on it", Body::Player, Arms::OnTheBody, false},
      {"an enemy with a weapon below its body", Body::Enemy, Arms::BelowTheBody, false},
      {"a wheel, which is no vehicle body", Body::Wheel, Arms::None, false},
  };
  for (const Case& c : cases) {
    engine::Scene scene;
    engine::GameObject& level = scene.CreateObject("Level");
    engine::GameObject& body = scene.CreateObject("Body", &level);
    if (c.body == Body::Player) Put<game::PlayerConnectedPart>(body);
    if (c.body == Body::Enemy) Put<game::Enemy>(body);
    if (c.body == Body::Wheel) Put<game::WheelConnectedPart>(body);
    if (c.arms == Arms::OnTheBody) Put<game::Weapon>(body);
    if (c.arms == Arms::BelowTheBody) Put<game::Weapon>(scene.CreateObject("Lance", &body));
    if (c.arms == Arms::BesideTheBody) Put<game::Weapon>(scene.CreateObject("Lance", &level));
    try {
      game::CheckVehiclesArmed("levels/test.json", level);
      EXPECT_FALSE(c.refused) << c.what;
    } catch (const engine::AssetError& e) {
      EXPECT_TRUE(c.refused) << c.what << ": " << e.what();
      EXPECT_EQ(e.file(), "levels/test.json") << c.what;
      EXPECT_NE(std::string(e.what()).find("Level/Body: a vehicle body needs a Weapon"), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}
