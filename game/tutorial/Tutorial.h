// The animated tutorial hand: pointing hints at a UI element or a world object, and seven looping gestures.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TutorialType.h"

namespace game {

/// A scene component owning two hands (one on a canvas, one in the world) and the particle that marks a tap.
/// Only one hint runs at a time: starting any hint while one is active hides the running one first. A hint is
/// a chain of tweens on the scene's tween manager whose completion actions restart it, so it repeats until
/// HideTutorial (or the next hint) stops the hands' tweens and the running sequence. The hands, the particle
/// and the point arrays belong to the scene; the point arrays are local positions in the UI hand's parent's
/// space. Main thread only; everything advances on game time, so a paused game holds the hand where it is.
class Tutorial : public engine::Component {
 public:
  /// The UI hand (owned by the scene), or nullptr when the scene left it out.
  engine::GameObject* HandUI() const { return _handUi.Get(); }

  /// Starts the base hint of `tutorialType`; a value outside the enumeration does nothing, not even hide.
  void ShowBaseTutorial(TutorialType tutorialType);
  /// Puts the UI hand on `target`, turned `zRotate` degrees about z and scaled by `scale`, and moves it
  /// `moveDistance` world units along its own downward direction and back, again and again. Each move aims
  /// at where the target is when that move begins, so the hand follows a target that moves.
  void ShowUiHandTutorial(engine::RectTransform& target, int zRotate, float scale, float moveDistance);
  /// Puts the 3D hand on `target` and moves it one world unit up and back, again and again.
  void Show3dHandTutorial(engine::GameObject& target);
  /// The UI hand taps in place, playing the click particle at each press and at the end of each tap.
  void ClickTutorial();
  /// Stops whatever hint runs, hides both hands and puts the UI hand back at rest (scale 1, below the centre
  /// of its parent). The UI hand's rotation is left as it is.
  void HideTutorial();

  void Describe(engine::FieldVisitor& v) override;
  /// Starts the tween handles off as empty sequences, then hides everything.
  void OnFirstFrame() override;
  /// Stops the hands' motion so that nothing keeps animating on behalf of a missing tutorial.
  void OnDestroy() override;

 private:
  void MoveInfinitiveTutorial();
  void DownSwipeTutorial();
  void UpSwipeTutorial();
  void RightSwipeTutorial();
  void LeftSwipeTutorial();
  void MoveRightLeftTutorial();
  // The four swipes are one hint over a different point array, restarting through `restart`.
  void SwipeTutorial(const std::vector<engine::Vec3>& motion, void (Tutorial::*restart)());
  // The endless motion and the right-left sweep: one smooth pass along `motion`, restarting through
  // `restart`; `lean`, when given, is the hand's local rotation for the pass.
  void PathTutorial(const std::vector<engine::Vec3>& motion, void (Tutorial::*restart)(),
                    std::optional<engine::Quat> lean);
  void PointToUiHandAnimate(engine::Ref<engine::RectTransform> target, int zRotate, float moveDistance);
  void PointTo3dHandAnimate(engine::Ref<engine::GameObject> target);
  // Where a pointing hint's target is now, or nothing once it is missing.
  using TargetPosition = std::function<std::optional<engine::Vec3>()>;
  // One round of a pointing loop: `hand` moves to the target plus `away` over 1 s (sine out), back onto the
  // target over 1 s (sine in), then `again` runs. Each move aims at the target as it is when the move begins.
  void PointAndReturn(engine::Ref<engine::GameObject> hand, TargetPosition target, engine::Vec3 away,
                      std::function<void(Tutorial&)> again);
  // Shows the UI hand if it is hidden, hides it if it is shown.
  void Cursor();
  void PlayClickParticle();
  // A completion action that runs `step` only while this tutorial still exists: the tweens target the hands,
  // which may outlive it.
  std::function<void()> Then(std::function<void(Tutorial&)> step);

  engine::Ref<engine::GameObject> _handUi;
  engine::Ref<engine::GameObject> _hand3d;
  engine::Ref<engine::ParticleEffect> _clickParticle;
  std::vector<engine::Vec3> _infinitiveMotion;
  std::vector<engine::Vec3> _downMotion;
  std::vector<engine::Vec3> _upMotion;
  std::vector<engine::Vec3> _rightMotion;
  std::vector<engine::Vec3> _leftMotion;
  std::vector<engine::Vec3> _rightLeftMotion;
  engine::SequenceHandle _sequence;
  engine::SequenceHandle _sequence3dHand;
  bool _isTutorialActive = false;
};

}  // namespace game
