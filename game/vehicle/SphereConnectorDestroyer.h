// A short-lived trigger volume in a level: deletes every sphere that enters it, in any phase, and deletes
// itself three seconds of game time after its first frame. While it lives it shows itself: a red shell that
// pulses faster as its time runs out, bright edges, and a fill that drains from full to empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"

namespace game {

class SphereConnectorDestroyer : public engine::Component {
 public:
  static constexpr int LifetimeMs = 3000;

  /// The share of its lifetime still to run, 1 at its first frame down to 0.
  float TimeLeft() const;

  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Task DestroyLater();

  // The look, all optional: the translucent shell of the volume, the draining fill inside it, its edges.
  engine::Ref<engine::MeshRenderer> _shell, _timer;
  engine::Ref<engine::LineRenderer> _edges;
  engine::Vec3 _timerSize{};
  double _bornAt = -1;
};

}  // namespace game
