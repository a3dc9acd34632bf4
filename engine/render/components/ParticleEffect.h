// A burst of particles played once, e.g. when a sphere breaks off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

/// Play() records when and where the burst began; the renderer draws it from those alone, so a replay of the
/// same run shows the same particles.
class ParticleEffect : public Component {
 public:
  Color color{1, 0.6f, 0.1f, 1};
  int count = 16;
  float size = 0.12f;
  float lifetime = 0.8f;
  float speed = 2.5f;

  void Play() {
    playedAt_ = scene().time().gameTime;
    origin_ = transform().position();
    ++plays_;
  }
  bool IsPlaying() const { return plays_ > 0 && scene().time().gameTime - playedAt_ < lifetime; }
  double playedAt() const { return playedAt_; }
  Vec3 origin() const { return origin_; }
  int plays() const { return plays_; }

  void Describe(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("count", count);
    v.Field("size", size);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
  }

 private:
  double playedAt_ = -1;
  Vec3 origin_{};
  int plays_ = 0;
};

}  // namespace engine
