/*
 * Turns a progress value into a star count and plays the stars in as one sequence. The sequence
 * handle is shared: showing and hiding both kill the old run first, so it cannot go on scaling
 * stars that were just reset.
 */
#include "game/ui/StarsActivator.h"

#include "engine/core/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"

namespace game {

// The bounds are strict: 0.75 exactly gives 2 stars and 0.25 gives none.
int StarsActivator::StarCount(float progress) {
  if (progress > 0.75f) return 3;
  if (progress > 0.5f) return 2;
  if (progress > 0.25f) return 1;
  return 0;
}

void StarsActivator::Describe(engine::FieldVisitor& v) {
  v.Field("_stars", _stars);
  v.Field("_starsPanel", _starsPanel);
  v.Field("_ease", _ease, engine::EaseNames());
  v.Field("_duration", _duration);
}

void StarsActivator::ShowStars(float progress) {
  HideStars();
  auto& tweens = engine::Tweens(scene());
  tweens.Kill(_sequence);
  engine::Sequence sequence;
  if (engine::GameObject* panel = _starsPanel.Get()) panel->SetActive(true);
  int count = StarCount(progress);
  for (int i = 0; i < count && size_t(i) < _stars.size(); ++i) {
    engine::GameObject* star = _stars[size_t(i)].Get();
    if (!star) continue;
    // Zero scale comes before activation, or a star waiting for its turn in the sequence would be
    // seen at its old size.
    star->transform().SetLocalScale({0, 0, 0});
    star->SetActive(true);
    sequence.Append(engine::ScaleTo(*star, {1, 1, 1}, _duration).SetEase(_ease));
  }
  _sequence = tweens.Play(std::move(sequence));
  scene().log().Emit("stars", {{"count", count}});
}

void StarsActivator::HideStars() {
  engine::Tweens(scene()).Kill(_sequence);
  for (auto& s : _stars)
    if (engine::GameObject* star = s.Get()) star->SetActive(false);
}

}  // namespace game
