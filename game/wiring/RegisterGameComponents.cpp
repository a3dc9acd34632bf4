/*
 * Fills the component registry so that templates can name the types they use. The engine's groups
 * go in first, then the game's own types one by one, then the tutorial's group, and last the
 * vehicle check is handed to LevelCreator as a level rule. The work is one straight run with no
 * result.
 */
#include "game/wiring/RegisterGameComponents.h"

#include "engine/camera/RegisterCameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/RegisterInputComponents.h"
#include "engine/physics/components/RegisterPhysicsComponents.h"
#include "engine/render/components/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/camera/CameraController.h"
#include "game/camera/DrivingViewAim.h"
#include "game/camera/GroundShadows.h"
#include "game/controls/Rotate.h"
#include "game/controls/TransformController.h"
#include "game/core/Audio.h"
#include "game/core/AudioEffects.h"
#include "game/core/BootInstaller.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelPrefab.h"
#include "game/core/Placeholders.h"
#include "game/drawing/DrawingGuides.h"
#include "game/drawing/InputController.h"
#include "game/drawing/Line.h"
#include "game/drawing/SphereConnector.h"
#include "game/drawing/SphereInitializer.h"
#include "game/tutorial/RegisterTutorialComponents.h"
#include "game/ui/ButtonScaler.h"
#include "game/ui/DimedFader.h"
#include "game/ui/EnemyIcon.h"
#include "game/ui/EnemyMarkers.h"
#include "game/ui/LandscapePlace.h"
#include "game/ui/LevelLabel.h"
#include "game/ui/MoveableMoney.h"
#include "game/ui/PauseControls.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/StarsActivator.h"
#include "game/ui/UIMediator.h"
#include "game/ui/UIScaler.h"
#include "game/ui/UIStartScale.h"
#include "game/vehicle/Enemy.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/LavaMovement.h"
#include "game/vehicle/MainPart.h"
#include "game/vehicle/PlayerConnectedPart.h"
#include "game/vehicle/SphereConnectorDestroyer.h"
#include "game/vehicle/VehicleLevelRule.h"
#include "game/vehicle/Weapon.h"
#include "game/vehicle/WheelConnectedPart.h"
#include "game/vehicle/WheelMirrorInitializer.h"

namespace game {

// A new game component needs its header included above and a line here, or templates cannot refer
// to it by name.
void RegisterGameComponents() {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  engine::RegisterInputComponents();
  engine::RegisterCameraComponents();
  using engine::ComponentRegistry;
  // The template argument picks the class and the string is the name templates use for it. The two
  // are independent: renaming a class leaves the templates working as long as its string stays,
  // while changing a string cuts off the files that still use the old one.
  ComponentRegistry::Register<BootInstaller>("BootInstaller");
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<LevelCreator>("LevelCreator");
  ComponentRegistry::Register<LevelPrefab>("LevelPrefab");
  ComponentRegistry::Register<Audio>("Audio");
  ComponentRegistry::Register<AudioEffects>("AudioEffects");
  // This type and the next two have no header called after them in the list above; their
  // declarations come in through one of the other included headers.
  ComponentRegistry::Register<EnemyReferenceInstaller>("EnemyReferenceInstaller");
  ComponentRegistry::Register<PlayerReferenceInstaller>("PlayerReferenceInstaller");
  ComponentRegistry::Register<PlayerUpgradeService>("PlayerUpgradeService");
  ComponentRegistry::Register<InputController>("InputController");
  ComponentRegistry::Register<Line>("Line");
  ComponentRegistry::Register<SphereConnector>("SphereConnector");
  ComponentRegistry::Register<SphereInitializer>("SphereInitializer");
  // The concrete body type is registered, not its base ConnectedPart, which has no entry in this
  // list.
  ComponentRegistry::Register<PlayerConnectedPart>("PlayerConnectedPart");
  ComponentRegistry::Register<MainPart>("MainPart");
  ComponentRegistry::Register<WheelConnectedPart>("WheelConnectedPart");
  // Wheel comes with WheelConnectedPart.h. It has no behaviour, yet it needs a name here so that a
  // template can put the marker on a wheel's model.
  ComponentRegistry::Register<Wheel>("Wheel");
  ComponentRegistry::Register<WheelMirrorInitializer>("WheelMirrorInitializer");
  ComponentRegistry::Register<Weapon>("Weapon");
  ComponentRegistry::Register<Enemy>("Enemy");
  ComponentRegistry::Register<EnemyController>("EnemyController");
  ComponentRegistry::Register<LavaMovement>("LavaMovement");
  ComponentRegistry::Register<SphereConnectorDestroyer>("SphereConnectorDestroyer");
  ComponentRegistry::Register<CameraController>("CameraController");
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<TransformController>("TransformController");
  ComponentRegistry::Register<UIMediator>("UIMediator");
  ComponentRegistry::Register<UIScaler>("UIScaler");
  ComponentRegistry::Register<DimedFader>("DimedFader");
  ComponentRegistry::Register<StarsActivator>("StarsActivator");
  ComponentRegistry::Register<EnemyMarkers>("EnemyMarkers");
  ComponentRegistry::Register<ButtonScaler>("ButtonScaler");
  ComponentRegistry::Register<UIStartScale>("UIStartScale");
  ComponentRegistry::Register<EnemyIcon>("EnemyIcon");
  ComponentRegistry::Register<MoveableMoney>("MoveableMoney");
  ComponentRegistry::Register<PauseControls>("PauseControls");
  ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
  ComponentRegistry::Register<LevelLabel>("LevelLabel");
  ComponentRegistry::Register<DrawingGuides>("DrawingGuides");
  ComponentRegistry::Register<DrivingViewAim>("DrivingViewAim");
  ComponentRegistry::Register<GroundShadows>("GroundShadows");
  ComponentRegistry::Register<LandscapePlace>("LandscapePlace");
  // The tutorial's types are registered by a function of their own, so they do not appear in the
  // list above.
  RegisterTutorialComponents();
  // The check is passed as a function pointer, so LevelCreator can run it without knowing the
  // vehicle types. It reports a bad level by throwing an AssetError, not by a return value.
  LevelCreator::AddLevelRule(&CheckVehiclesArmed);
}

}  // namespace game
