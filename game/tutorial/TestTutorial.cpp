#include "game/tutorial/TestTutorial.h"

#include "game/core/Config.h"
#include "game/core/ServiceLocator.h"

namespace game {

void TestTutorial::Describe(engine::FieldVisitor& v) {
  v.Field("_tutorial", _tutorial);
  v.Field("_handUiTarget", _handUiTarget);
  v.Field("_hand3dTarget", _hand3dTarget);
}

void TestTutorial::OnFirstFrame() { ShowHints(); }

engine::Task TestTutorial::ShowHints() {
  // The hints go round from the first one for as long as the tutorial lives.
  for (;;) {
    // On a canvas a world unit is a pixel, so the pointing hint's 0.5 is a nudge of the hand, not a sweep.
    if (Tutorial* tutorial = _tutorial.Get())
      if (engine::RectTransform* target = _handUiTarget.Get())
        tutorial->ShowUiHandTutorial(*target, 60, 0.5f, 0.5f);
    co_await engine::WaitSeconds(3);
    // The motion hint the configuration names.
    const Config* config = ServiceLocator::Config();
    if (Tutorial* tutorial = _tutorial.Get())
      tutorial->ShowBaseTutorial(config ? config->TutorialType : TutorialType::MoveInfinitive);
    co_await engine::WaitSeconds(3);
    if (Tutorial* tutorial = _tutorial.Get())
      if (engine::GameObject* target = _hand3dTarget.Get()) tutorial->Show3dHandTutorial(*target);
    co_await engine::WaitSeconds(3);
    if (Tutorial* tutorial = _tutorial.Get()) tutorial->ClickTutorial();
    co_await engine::WaitSeconds(6);
  }
}

}  // namespace game
