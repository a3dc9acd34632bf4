#include "app/game/DesktopControls.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/UIMediator.h"

namespace app {

namespace {

bool Shown(const engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }

bool AnyWentDown(const engine::Input& input, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (input.KeyWentDown(k)) return true;
  return false;
}

float Axis(const engine::Input& input, const char* negative, const char* positive) {
  std::string pad = "Pad ";
  return float(input.KeyHeld(positive) || input.KeyHeld(pad + positive)) -
         float(input.KeyHeld(negative) || input.KeyHeld(pad + negative));
}

}  // namespace

void DesktopControls::Apply(engine::Scene& scene, engine::Vec2 deviceStick) {
  engine::Input& input = scene.input();
  engine::Vec2 stick = deviceStick + engine::Vec2{Axis(input, "Left", "Right"), Axis(input, "Down", "Up")};
  stick = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
  bool steer = stick.x != 0 || stick.y != 0;
  if (steer || keysSteer_)
    scene.ForEach<engine::Joystick>([&](engine::Joystick& j) {
      if (steer)
        j.SetDirection(stick);
      else
        j.Release();
    });
  keysSteer_ = steer;

  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  if (!ui) return;
  // The sound panel lies over the start screen or the pause panel: the main key closes it, and the pause key
  // leaves alone what lies beneath it.
  const bool settingsOpen = Shown(ui->ButtonByName("settingsCloseButton"));
  if (AnyWentDown(input, {"Return", "Space", "Pad A"}))
    for (const char* name : {"settingsCloseButton", "unPauseButton", "nextLevelButton", "restartLevelButton",
                             "startPlayButton", "startGameButton"})
      if (engine::Button* b = ui->ButtonByName(name); Shown(b)) {
        b->Click();
        break;
      }
  // Gone from the player's sight, a fight stands still; the panel is there on the way back.
  if (input.KeyWentDown(FocusLostKey))
    if (engine::Button* b = ui->ButtonByName("pauseButton"); Shown(b)) b->Click();
  if (!settingsOpen && AnyWentDown(input, {"P", "Pad Start"}))
    for (const char* name : {"pauseButton", "unPauseButton"})
      if (engine::Button* b = ui->ButtonByName(name); Shown(b)) {
        b->Click();
        break;
      }
}

}  // namespace app
