// What the vehicle rules see of the fight and of the player's vehicle through the input controller's slot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/Play.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"

TEST(Play, BeforeTheWiringAndAfterTheSceneARuleSeesNoFightAndNoVehicle) {
  game::ServiceLocator::Reset();
  EXPECT_FALSE(game::Phase());
  EXPECT_FALSE(game::InPlay());
  EXPECT_EQ(game::Player(), nullptr);
  EXPECT_FALSE(game::PlayerBodyPosition());

  engine::Scene scene;
  engine::GameObject& holder = scene.CreateObject("InputController");
  // Without its start-up, which looks for the scene's camera: only its phase and lists are read here.
  auto& input =
      static_cast<game::InputController&>(holder.Attach(std::make_unique<game::InputController>(), false));
  game::ServiceLocator wired(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &input, nullptr);
  EXPECT_EQ(game::Phase(), game::GamePhase::Prepare);
  EXPECT_FALSE(game::InPlay()) << "drawing is no fight";
  ASSERT_EQ(game::Player(), static_cast<game::PlayerVehicle*>(&input));
  EXPECT_EQ(&game::Player()->Wheels, &input.Wheels) << "the rules read the controller's own lists";
  EXPECT_FALSE(game::PlayerBodyPosition()) << "nothing drawn yet";

  game::ServiceLocator::Reset();
  EXPECT_FALSE(game::Phase());
  EXPECT_EQ(game::Player(), nullptr);
}
