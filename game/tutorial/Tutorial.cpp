/*
 * Animates the tutorial hands with tweens whose completion actions start the next round. Starting
 * a hint ends the active one through HideTutorial, places the hand, sets _isTutorialActive and
 * plays the motion. Pointing hints play single tweens through PointAndReturn, while paths, swipes
 * and taps build a Sequence whose handle is kept in _sequence. Stopping therefore takes two kinds
 * of kill, by target for the single tweens and by handle for the sequence. The flag stays set
 * between rounds, so a gesture that restarts itself also passes through HideTutorial first.
 */
#include "game/tutorial/Tutorial.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace game {

namespace {

// Where HideTutorial parks the UI hand, and where the smooth hints start it.
constexpr engine::Vec3 HandRestPosition{0, -340, 0};
constexpr engine::Vec3 PathStartPosition{0, -330, 0};

engine::Quat AboutZ(float degrees) { return engine::Quat::Euler(0, 0, degrees); }

}  // namespace

void Tutorial::Describe(engine::FieldVisitor& v) {
  v.Field("_handUi", _handUi);
  v.Field("_hand3d", _hand3d);
  v.Field("_clickParticle", _clickParticle);
  // Every hint walks its array from the first point, so an empty one has nothing to show.
  auto path = [&v](std::string_view name, std::vector<engine::Vec3>& points) {
    // Keeps the points held before the read, so a rejected empty array leaves the earlier path in
    // force.
    std::vector<engine::Vec3> before = points;
    v.Field(name, points);
    if (!engine::CheckAuthored(v, !points.empty(), {name}, "needs at least one point"))
      points = std::move(before);
  };
  path("_infinitiveMotion", _infinitiveMotion);
  path("_downMotion", _downMotion);
  path("_upMotion", _upMotion);
  path("_rightMotion", _rightMotion);
  path("_leftMotion", _leftMotion);
  path("_rightLeftMotion", _rightLeftMotion);
}

void Tutorial::OnFirstFrame() {
  auto& tweens = engine::Tweens(scene());
  _sequence = tweens.Play(engine::Sequence());
  _sequence3dHand = tweens.Play(engine::Sequence());
  HideTutorial();
}

void Tutorial::OnDestroy() {
  // Looked up rather than created: at scene shutdown the tween system may be gone already.
  auto* system = scene().GetService<engine::TweenSystem>();
  if (!system) return;
  engine::TweenManager& tweens = system->manager();
  // Killing by target reaches the pointing tweens, whose handles are not kept; the sequences are
  // killed by handle.
  if (engine::GameObject* hand = _handUi.Get()) tweens.KillTarget(engine::TargetKey(*hand));
  tweens.Kill(_sequence);
  if (engine::GameObject* hand3d = _hand3d.Get()) tweens.KillTarget(engine::TargetKey(*hand3d));
  tweens.Kill(_sequence3dHand);
}

std::function<void()> Tutorial::Then(std::function<void(Tutorial&)> step) {
  engine::Ref<Tutorial> self(this);
  // The reference is resolved when the tween completes, not when the action is built, so a
  // tutorial destroyed in between turns the step into a no-op.
  return [self, step = std::move(step)] {
    if (Tutorial* tutorial = self.Get()) step(*tutorial);
  };
}

// Hiding the previous hint is left to the chosen method, which is why an unknown value leaves a
// running hint alone.
void Tutorial::ShowBaseTutorial(TutorialType tutorialType) {
  switch (tutorialType) {
    case TutorialType::MoveInfinitive:
      MoveInfinitiveTutorial();
      break;
    case TutorialType::DownSwipe:
      DownSwipeTutorial();
      break;
    case TutorialType::UpSwipe:
      UpSwipeTutorial();
      break;
    case TutorialType::RightSwipe:
      RightSwipeTutorial();
      break;
    case TutorialType::LeftSwipe:
      LeftSwipeTutorial();
      break;
    case TutorialType::MoveRightLeft:
      MoveRightLeftTutorial();
      break;
    case TutorialType::Click:
      ClickTutorial();
      break;
  }
}

// The motions are killed before the hand is moved to rest, so no tween is left to carry it away
// again. The scale is reset because only the UI pointing hint sets one: after a hint at 0.5, a
// swipe or tap would otherwise show a half-size hand.
void Tutorial::HideTutorial() {
  auto& tweens = engine::Tweens(scene());
  engine::GameObject* hand = _handUi.Get();
  engine::GameObject* hand3d = _hand3d.Get();
  _isTutorialActive = false;
  if (hand) tweens.KillTarget(engine::TargetKey(*hand));
  if (hand) hand->transform().SetLocalScale(engine::Vec3::One());
  tweens.Kill(_sequence);
  if (hand3d) tweens.KillTarget(engine::TargetKey(*hand3d));
  tweens.Kill(_sequence3dHand);
  if (hand) hand->transform().SetLocalPosition(HandRestPosition);
  if (hand) hand->SetActive(false);
  if (hand3d) hand3d->SetActive(false);
}

// Position and rotation are set in world space, so the hand's parent does not shift the aim. The
// hand is placed before it is activated and so never shows at its old spot. Without a hand the
// flag stays false and nothing is started.
void Tutorial::ShowUiHandTutorial(engine::RectTransform& target, int zRotate, float scale,
                                  float moveDistance) {
  if (_isTutorialActive) HideTutorial();
  engine::GameObject* hand = _handUi.Get();
  if (!hand) return;
  _isTutorialActive = true;
  hand->transform().SetLocalScale({scale, scale, scale});
  hand->transform().SetPosition(target.transform().position());
  hand->transform().SetRotation(AboutZ(float(zRotate)));
  hand->SetActive(true);
  PointToUiHandAnimate(&target, zRotate, moveDistance);
}

void Tutorial::PointToUiHandAnimate(engine::Ref<engine::RectTransform> target, int zRotate,
                                    float moveDistance) {
  // The hand's own down, (0, -1, 0) turned zRotate degrees about z: it backs off along its arm and returns.
  const float radians = float(zRotate) * engine::Deg2Rad;
  // With zRotate 60 and moveDistance 0.5 this is about (0.433, -0.25, 0); with zRotate 0 it is
  // straight down, (0, -0.5, 0).
  const engine::Vec3 away = engine::Vec3{std::sin(radians), -std::cos(radians), 0} * moveDistance;
  PointAndReturn(
      _handUi,
      [target]() -> std::optional<engine::Vec3> {
        if (engine::RectTransform* t = target.Get()) return t->transform().position();
        return std::nullopt;
      },
      away,
      [target, zRotate, moveDistance](Tutorial& self) {
        self.PointToUiHandAnimate(target, zRotate, moveDistance);
      });
}

// The target is asked for twice per round, once for the outward move and once for the return. If
// the hand or target is missing at either moment, the loop ends without calling `again`. The flag
// then stays set, so the next hint still runs HideTutorial and clears up.
void Tutorial::PointAndReturn(engine::Ref<engine::GameObject> hand, TargetPosition target, engine::Vec3 away,
                              std::function<void(Tutorial&)> again) {
  engine::GameObject* outgoing = hand.Get();
  std::optional<engine::Vec3> out = target();
  if (!outgoing || !out) return;
  // Captures copies because it runs a second later, when this call's parameters are gone; the
  // tutorial comes in as `self` through Then.
  auto back = [hand, target, again](Tutorial& self) {
    engine::GameObject* returning = hand.Get();
    std::optional<engine::Vec3> home = target();
    if (!returning || !home) return;
    engine::Tweens(self.scene())
        .Play(
            engine::MoveTo(*returning, *home, 1).SetEase(engine::Ease::InSine).OnComplete(self.Then(again)));
  };
  // Only the outward move is started here. Its completion starts the return, and the return's
  // completion starts the next round, 2 s after this one began.
  engine::Tweens(scene()).Play(
      engine::MoveTo(*outgoing, *out + away, 1).SetEase(engine::Ease::OutSine).OnComplete(Then(back)));
}

void Tutorial::Show3dHandTutorial(engine::GameObject& target) {
  if (_isTutorialActive) HideTutorial();
  engine::GameObject* hand3d = _hand3d.Get();
  if (!hand3d) return;
  _isTutorialActive = true;
  hand3d->transform().SetPosition(target.transform().position());
  hand3d->SetActive(true);
  PointTo3dHandAnimate(&target);
}

// Each round passes the same reference on to the next, so a target at (2, 0, 5) sends the hand to
// (2, 1, 5) and back until the target is missing.
void Tutorial::PointTo3dHandAnimate(engine::Ref<engine::GameObject> target) {
  PointAndReturn(
      _hand3d,
      [target]() -> std::optional<engine::Vec3> {
        if (engine::GameObject* t = target.Get()) return t->transform().position();
        return std::nullopt;
      },
      engine::Vec3::Up(), [target](Tutorial& self) { self.PointTo3dHandAnimate(target); });
}

// The endless motion keeps whatever rotation the hand has; the sweep leans it.
void Tutorial::MoveInfinitiveTutorial() {
  // As HideTutorial does not reset rotation either, a tilt left by the tap hint, between 60 and 70
  // degrees, carries over into this motion.
  PathTutorial(_infinitiveMotion, &Tutorial::MoveInfinitiveTutorial, std::nullopt);
}

void Tutorial::MoveRightLeftTutorial() {
  PathTutorial(_rightLeftMotion, &Tutorial::MoveRightLeftTutorial, AboutZ(10));
}

void Tutorial::PathTutorial(const std::vector<engine::Vec3>& motion, void (Tutorial::*restart)(),
                            std::optional<engine::Quat> lean) {
  // On a restart the flag is still set from the last pass, so the hand is hidden and parked here,
  // then placed and shown again further down in the same call.
  if (_isTutorialActive) HideTutorial();
  engine::GameObject* hand = _handUi.Get();
  if (!hand || motion.empty()) return;
  hand->transform().SetLocalPosition(PathStartPosition);
  if (lean) hand->transform().SetLocalRotation(*lean);
  _isTutorialActive = true;
  if (!hand->activeSelf()) hand->SetActive(true);
  engine::Sequence sequence;
  // Linear easing keeps the pace even for the whole 2 s, so the hand does not slow down towards
  // the end of a pass.
  sequence.Append(engine::LocalPathTo(*hand, motion, 2, engine::PathType::CatmullRom, 5)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete(Then([restart](Tutorial& self) { (self.*restart)(); })));
  // HideTutorial and OnDestroy stop the gesture through this handle, so each new sequence has to
  // replace the old one here.
  _sequence = engine::Tweens(scene()).Play(std::move(sequence));
}

void Tutorial::DownSwipeTutorial() { SwipeTutorial(_downMotion, &Tutorial::DownSwipeTutorial); }
void Tutorial::UpSwipeTutorial() { SwipeTutorial(_upMotion, &Tutorial::UpSwipeTutorial); }
void Tutorial::RightSwipeTutorial() { SwipeTutorial(_rightMotion, &Tutorial::RightSwipeTutorial); }
void Tutorial::LeftSwipeTutorial() { SwipeTutorial(_leftMotion, &Tutorial::LeftSwipeTutorial); }

// One pass takes 2.3 s: a 1 s pause with the hand hidden, 0.3 s leaning to 10 degrees, 0.7 s along
// the path and 0.3 s straightening. The hand is not activated here but by Cursor after the pause,
// so it must be hidden when a pass begins; HideTutorial sees to that.
void Tutorial::SwipeTutorial(const std::vector<engine::Vec3>& motion, void (Tutorial::*restart)()) {
  if (_isTutorialActive) HideTutorial();
  engine::GameObject* hand = _handUi.Get();
  if (!hand || motion.empty()) return;
  // Placed at the first point while still hidden, so the hand appears where the swipe starts.
  hand->transform().SetLocalPosition(motion.front());
  _isTutorialActive = true;
  engine::Sequence sequence;
  // A turn of no length after the pause: it only times the moment the hand appears at the start point.
  sequence.Append(engine::LocalRotateTo(*hand, hand->transform().localRotation(), 0)
                      .SetDelay(1)
                      .OnComplete(Then([](Tutorial& self) { self.Cursor(); })));
  sequence.Append(engine::LocalRotateTo(*hand, AboutZ(10), 0.3));
  // Straight segments in the canvas plane; the hand is not turned along the path.
  sequence.Append(
      engine::LocalPathTo(*hand, motion, 0.7, engine::PathType::Linear, 10).SetEase(engine::Ease::InQuad));
  // The restart begins with the 1 s pause, so the hand stays out of sight between two swipes.
  sequence.Append(engine::LocalRotateTo(*hand, AboutZ(0), 0.3).OnComplete(Then([restart](Tutorial& self) {
    if (engine::GameObject* h = self._handUi.Get()) h->SetActive(false);
    (self.*restart)();
  })));
  _sequence = engine::Tweens(scene()).Play(std::move(sequence));
}

void Tutorial::ClickTutorial() {
  if (_isTutorialActive) HideTutorial();
  engine::GameObject* hand = _handUi.Get();
  if (!hand) return;
  hand->SetActive(true);
  _isTutorialActive = true;
  engine::Sequence sequence;
  // Zero duration sets the starting angle at once, whatever rotation the previous hint left.
  sequence.Append(engine::LocalRotateTo(*hand, AboutZ(60), 0));
  sequence.Append(engine::LocalRotateTo(*hand, AboutZ(70), 0.2).OnComplete(Then([](Tutorial& self) {
    self.PlayClickParticle();
  })));
  sequence.Append(
      engine::LocalRotateTo(*hand, AboutZ(60), 0.4).SetDelay(1).OnComplete(Then([](Tutorial& self) {
        // The particle plays before the restart, because ClickTutorial hides the hand and replaces
        // the running sequence.
        self.PlayClickParticle();
        self.ClickTutorial();
      })));
  _sequence = engine::Tweens(scene()).Play(std::move(sequence));
}

// Toggles rather than shows, so a swipe depends on the hand being hidden when its pause ends.
void Tutorial::Cursor() {
  if (engine::GameObject* hand = _handUi.Get()) hand->SetActive(!hand->activeSelf());
}

void Tutorial::PlayClickParticle() {
  if (engine::ParticleEffect* particle = _clickParticle.Get()) particle->Play();
}

}  // namespace game
