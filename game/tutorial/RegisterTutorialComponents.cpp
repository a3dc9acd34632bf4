/*
 * Binds each component type to a string equal to its class name, so the loader can find the type
 * from the name a template gives. The registrations must run before a template that uses one of
 * these names is loaded, and renaming a string breaks the templates that hold the old one.
 */
#include "game/tutorial/RegisterTutorialComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/controls/PlayerControlTypes.h"
#include "game/controls/TestMotion.h"
#include "game/tutorial/FingerDirection.h"
#include "game/tutorial/HandCursor.h"
#include "game/tutorial/TestTutorial.h"
#include "game/tutorial/Tutorial.h"

namespace game {

void RegisterTutorialComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Tutorial>("Tutorial");
  ComponentRegistry::Register<HandCursor>("HandCursor");
  ComponentRegistry::Register<FingerDirection>("FingerDirection");
  ComponentRegistry::Register<TestTutorial>("TestTutorial");
  ComponentRegistry::Register<PlayerControlTypes>("PlayerControlTypes");
  ComponentRegistry::Register<TestMotion>("TestMotion");
}

}  // namespace game
