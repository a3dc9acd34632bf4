// Every attempt is recorded as the input that made it, from its level's build on; a won attempt can be played
// again exactly (the game is deterministic to the step), and each level's quickest win is kept in the store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSystem.h"

namespace engine {
class Scene;
class KeyValueStore;
}  // namespace engine

namespace game {

class GameManager;

/// What the player did in one attempt, enough to play it again: the state the level was built in, each
/// frame's length, and the player's acts keyed to the frame or the physics step they came in. Input only: no
/// poses.
struct AttemptRecord {
  enum class Act {
    Prepare,  // the start screen's Play (the drawing opens)
    Launch,   // Go!
    Undo,     // a stroke taken back
    NewLine,  // a stroke begun at `point`
    Point,    // the newest stroke drawn on to `point`
    LayLine,  // a kept stroke laid again at once (a retry), `points`
  };
  struct Step {
    /// Frames since the build: the frame the act comes before (between frames), or the one it ran in.
    std::int64_t frame = 0;
    /// Physics steps since the build for an act inside a step (the drawing); -1 for one between frames.
    std::int64_t step = -1;
    Act act = Act::Prepare;
    engine::Vec3 point{};
    std::vector<engine::Vec3> points;
  };
  struct Frame {
    float seconds = 0;  // the frame's unscaled length
    float timeScale = 1;
  };

  std::string level;      // the level's template ("levels/level1.json")
  int templateIndex = 0;  // its place in the configuration's LevelPrefabs
  int levelNumber = 1;    // the number the player saw (LevelIndex + 1)
  engine::Random::State random;
  double stepPhase = 0;  // game time not yet stepped when the level was built
  std::vector<Frame> frames;
  std::vector<Step> acts;
  /// The joystick each driving step read, from `stickStep` on (steps since the build).
  std::int64_t stickStep = -1;
  std::vector<engine::Vec2> sticks;
  std::int64_t launchFrame = -1;
  std::int64_t resultFrame = -1;
  double seconds = 0;  // game time from the launch to the win

  /// Compact JSON: numbers that read back to the same bits, the frames and sticks packed.
  std::string ToJson() const;
  /// nullopt and `why` for a text that is not a record (each fault named by its field).
  static std::optional<AttemptRecord> FromJson(std::string_view text, std::string* why);
};

/// A scene service (`scene.GetService<Replays>()`): records the live attempt, plays a recorded one in its
/// place, and keeps each level's best run. The host runs the frames of a replay (`Playing`, `NextFrame`).
class Replays : public engine::SceneSystem {
 public:
  static constexpr std::string_view BestKeyPrefix = "BestRun_KEY/";
  /// A best run's text may be larger than the progress record; past this it is not a record of ours.
  static constexpr std::size_t MaxRecordBytes = 4u << 20;

  enum class Source { LastWin, Best };

  Replays(engine::Scene& scene, GameManager& gameManager, engine::KeyValueStore* store);
  /// Before the scene frees the game manager whose events it hears.
  void Shutdown() override;

  // The recording, fed by the game.
  /// A level was built: a new attempt begins (or, when a replay asked for it, the replay begins).
  void LevelBuilt(const std::string& level, int templateIndex, int levelNumber);
  void Record(AttemptRecord::Act act, engine::Vec3 point = {}, std::vector<engine::Vec3> points = {});
  void RecordStick(engine::Vec2 stick);
  void Frame(float deltaTime) override;

  // A replay.
  /// Plays the attempt again from its level's build; false when there is none.
  bool Start(Source source);
  /// While a replay's level is being built: the record it plays (the launcher builds its level).
  const AttemptRecord* Pending() const;
  /// From the start of a replay to its end: the record it plays.
  const AttemptRecord* Replayed() const { return Replaying() ? &_playing : nullptr; }
  /// Who lays a replay's drawing acts between frames (the drawing, which this floor cannot see).
  void SetDrawingActs(std::function<void(const AttemptRecord::Step&)> perform) {
    _drawingActs = std::move(perform);
  }
  /// Whether the game is being played from a record (the drawing and the stick come from it).
  bool Playing() const { return _state == State::Playing; }
  /// From the start until the replay is over (its result shown): nothing is saved or reported meanwhile.
  bool Replaying() const { return _state != State::Idle; }
  Source ReplaySource() const { return _source; }
  /// The acts a physics step of the replay takes instead of the pointer's.
  std::vector<const AttemptRecord::Step*> StepActs();
  /// The stick the replay's driving step reads.
  engine::Vec2 StepStick();
  /// How many frames the host runs now: the part before the launch at once, then one a frame, four once the
  /// player taps.
  int FramesNow() const;
  void Tap() { _fast = !_fast; }
  /// Before each frame the host runs for the replay: the frame's time scale and the acts between frames;
  /// returns the frame's length.
  float NextFrame();
  /// The replayed level ended (its result): the record is used up.
  void ReplayResult();
  /// The result's popup is shown again (or, for a best run, the start screen): the replay is over.
  void Finish();
  /// Between frames (the host calls it each frame): work a replay left for a frame boundary.
  void BetweenFrames();

  // What there is to replay.
  const AttemptRecord* LastWin() const { return _lastWin ? &*_lastWin : nullptr; }
  /// The best run of a level template, read from the store on first ask.
  const AttemptRecord* Best(const std::string& level);

 private:
  enum class State { Idle, Starting, Playing, Ending };
  struct Live {
    AttemptRecord record;
    std::int64_t startFrame = 0;
    std::int64_t startSteps = 0;
    double launchTime = 0;
    bool replayable = true;
  };
  void Subscribe(bool on);
  void OnPrepare();
  void OnPlaying();
  void OnComplete();
  void OnEnd();
  void KeepIfBest(const AttemptRecord& won);
  void EndOfRecord();
  std::int64_t FrameKey() const;
  std::int64_t StepKey() const;

  engine::Scene& _scene;
  GameManager& _gameManager;
  engine::KeyValueStore* _store;
  std::optional<Live> _live;
  std::optional<AttemptRecord> _lastWin;
  struct Cached {
    std::string level;
    std::optional<AttemptRecord> best;
  };
  std::vector<Cached> _best;

  State _state = State::Idle;
  Source _source = Source::LastWin;
  AttemptRecord _playing;
  std::int64_t _frame = 0;  // the replay's next frame
  std::int64_t _startSteps = 0;
  std::size_t _nextAct = 0;
  bool _fast = false;
  bool _backToStart = false;
  bool _matched = false;
  std::function<void(const AttemptRecord::Step&)> _drawingActs;
};

}  // namespace game
