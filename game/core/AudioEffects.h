// The short sounds of the fight and the interface, started where they happen.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
class Transform;
}  // namespace engine

namespace game {

/// A scene component. Each effect is logged as {"type":"sound","name":...,"volume":...,"pan":...} whenever it
/// starts, and heard only when the host has a real sound output (`Platform::audible`): headless runs log
/// alone. One effect starts at most `perFrame` times in a frame (a lance through ten spheres is one crunch,
/// not ten copies on top of each other). Sounds in the world are quieter the farther they are from the camera
/// and lean to the side they are on; the interface's play at full volume in the middle. They go through the
/// mixer's `group` (the effects), so the player's effects volume and mute act on them.
class AudioEffects : public engine::Component {
 public:
  enum class Effect {
    SphereBreak,
    CoreKill,
    WheelLost,
    LavaBurn,
    DestroyerSwallow,
    Launch,
    Button,
    Win,
    Lose
  };
  static constexpr std::size_t Count = 9;
  /// The log's names, which are also the clip fields' names, in the order of Effect.
  static constexpr std::array<std::string_view, Count> Names = {
      "sphereBreak", "coreKill", "wheelLost", "lavaBurn", "destroyerSwallow",
      "launch",      "button",   "win",       "lose"};

  /// Starts `effect` through the scene's AudioEffects, at the world point `where` (none: the interface's).
  /// A scene without the component plays and logs nothing.
  static void Play(engine::Scene& scene, Effect effect, std::optional<engine::Vec3> where = std::nullopt);

  struct Placement {
    float volume = 1;
    float pan = 0;
  };
  /// Full volume within `near` of the camera, then falling as near / distance down to `quietest`; the pan is
  /// the sideways share of the direction from the camera (-1 left .. 1 right) times `widest`.
  static Placement Place(const engine::Transform& camera, engine::Vec3 where, float near, float quietest,
                         float widest);

  float nearDistance = 8;  // world units within which a sound plays at full volume
  float quietest = 0.2f;   // the volume of a sound however far away
  float widest = 0.7f;     // the pan of a sound straight to one side
  int perFrame = 2;        // starts of one effect in one frame
  int voices = 12;         // effects sounding at once; the oldest gives way
  std::string group = "Effects";

  void Describe(engine::FieldVisitor& v) override;
  /// Loads the clips (only with a sound output) and gives every button of the scene its click.
  void OnFirstFrame() override;
  /// The launch's drop: the frame after the vehicle was let go.
  void OnFrame() override;

 private:
  void Start(Effect effect, std::optional<engine::Vec3> where);
  std::shared_ptr<engine::AudioSource> FreeVoice();

  std::array<engine::AssetPath, Count> _clips;
  std::array<std::shared_ptr<const engine::AudioClip>, Count> _loaded;
  std::vector<std::shared_ptr<engine::AudioSource>> _voices;
  std::array<int, Count> _started{};  // this frame's starts of each effect
  std::int64_t _frame = -1;
  bool _wasPlaying = false;
};

}  // namespace game
