/*
 * Records an attempt as the generator's state at the build plus the frame lengths, sticks and acts
 * that followed, and replays it by feeding the same input to the simulation again. LevelBuilt
 * opens a recording and OnComplete closes it, keeping a win as the last one and, if it is the
 * quickest, as the level's best in the store. A replay goes from Starting through Playing and
 * Ending to Idle: Start raises OnStart, the launcher builds what Pending names, and LevelBuilt
 * restores the generator. Frames and steps are counted from the level's build on both sides, so a
 * recorded position means the same in the replay.
 */
#include "game/core/Replays.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/ServiceLocator.h"
#include "game/core/StoredText.h"

namespace game {

namespace {

using Act = AttemptRecord::Act;

// These names are part of the stored text: after a rename FromJson would refuse the runs already
// kept under the old one.
constexpr std::array<std::pair<Act, const char*>, 6> ActNames{{{Act::Prepare, "prepare"},
                                                               {Act::Launch, "launch"},
                                                               {Act::Undo, "undo"},
                                                               {Act::NewLine, "line"},
                                                               {Act::Point, "point"},
                                                               {Act::LayLine, "lay"}}};

// Frame lengths and sticks are packed as little-endian float bits in base64: exact, and about a third of the
// text the shortest decimal forms take (a fight is thousands of them). The JSON library has no text form of
// binary data, so the few lines of base64 are ours.
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each float gives four bytes, lowest first whatever the machine's own order, and each three bytes
// give four characters, with = filling up a short last group. The single value 1.0 has the bits
// 3F800000, so its bytes are 00 00 80 3F and its text is AACAPw==.
std::string PackFloats(const std::vector<float>& values) {
  std::vector<unsigned char> bytes(values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + std::size_t(b)] = static_cast<unsigned char>(bits >> (8 * b));
  }
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = std::uint32_t(bytes[i]) << 16 |
                            (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                            (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
    out += Alphabet[(n >> 18) & 63];
    out += Alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? Alphabet[n & 63] : '=';
  }
  return out;
}

// The reverse of PackFloats, strict about the form: a length that is no multiple of four, a stray
// character or a byte count that makes no whole floats gives nullopt, while empty text gives an
// empty list. The values are not judged here; the bits may spell not-a-number, which FromJson's
// range tests refuse.
std::optional<std::vector<float>> UnpackFloats(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t n = 0;
    int pad = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      const char* at = std::strchr(Alphabet, c);
      // Padding is accepted only as the third or fourth character of the last group, and after it
      // only more padding.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      // strchr also finds the alphabet's closing zero, so a zero character in the text needs a
      // test of its own.
      if (!at || c == '\0' || pad) return std::nullopt;
      n = n << 6 | std::uint32_t(at - Alphabet);
    }
    bytes.push_back(static_cast<unsigned char>(n >> 16));
    if (pad < 2) bytes.push_back(static_cast<unsigned char>(n >> 8));
    if (pad < 1) bytes.push_back(static_cast<unsigned char>(n));
  }
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::vector<float> out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= std::uint32_t(bytes[i * 4 + std::size_t(b)]) << (8 * b);
    std::memcpy(&out[i], &bits, 4);
  }
  return out;
}

// The time scale changes only at a pause or a developer's speed-up: runs of [frames, scale].
nlohmann::json Runs(const std::vector<float>& values) {
  // The scales 1, 1, 1, 0, 0 become [[3,1.0],[2,0.0]].
  nlohmann::json runs = nlohmann::json::array();
  for (std::size_t i = 0; i < values.size();) {
    std::size_t n = 1;
    while (i + n < values.size() && values[i + n] == values[i]) ++n;
    runs.push_back({n, values[i]});
    i += n;
  }
  return runs;
}

// Spreads the runs out again to one scale per frame; runs that add up to fewer or more than
// `frames` are refused.
std::optional<std::vector<float>> FromRuns(const nlohmann::json& runs, std::size_t frames) {
  if (!runs.is_array()) return std::nullopt;
  std::vector<float> out;
  for (const nlohmann::json& run : runs) {
    if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_number())
      return std::nullopt;
    const std::uint64_t n = run[0].get<std::uint64_t>();
    // Tested before the insert, so a huge count in the text never asks for memory beyond the
    // recorded frames. It also keeps out.size() at or below `frames`, so the subtraction cannot
    // wrap. With 5 frames and 3 filled, a run of 2 fits and a run of 3 is refused.
    if (n == 0 || n > frames - out.size()) return std::nullopt;
    out.insert(out.end(), n, run[1].get<float>());
  }
  if (out.size() != frames) return std::nullopt;
  return out;
}

nlohmann::json Point(engine::Vec3 p) { return {p.x, p.y, p.z}; }

// The first half rules out not-a-number, the second the infinities, whose difference from
// themselves is not-a-number.
bool Finite(float f) { return f == f && f - f == 0; }

// The world is 40 x 40 and no point of a stroke lies far outside it.
bool Plausible(engine::Vec3 p) {
  for (float f : {p.x, p.y, p.z})
    if (!Finite(f) || f > 1e5f || f < -1e5f) return false;
  return true;
}

}  // namespace

// Splits the frames into two lists of equal length, packed lengths and runs of time scales, and
// writes the sticks as x and y in turn; FromJson puts both back together by position. An act
// carries a point or a list of points only if its kind needs one.
std::string AttemptRecord::ToJson() const {
  std::vector<float> lengths, scales, stickValues;
  for (const Frame& f : frames) {
    lengths.push_back(f.seconds);
    scales.push_back(f.timeScale);
  }
  for (engine::Vec2 s : sticks) {
    stickValues.push_back(s.x);
    stickValues.push_back(s.y);
  }
  nlohmann::json acted = nlohmann::json::array();
  for (const Step& s : acts) {
    const char* name = "prepare";
    for (auto [a, n] : ActNames)
      if (a == s.act) name = n;
    nlohmann::json j = {{"f", s.frame}, {"s", s.step}, {"a", name}};
    if (s.act == Act::NewLine || s.act == Act::Point) j["p"] = Point(s.point);
    if (s.act == Act::LayLine) {
      j["ps"] = nlohmann::json::array();
      for (engine::Vec3 p : s.points) j["ps"].push_back(Point(p));
    }
    acted.push_back(std::move(j));
  }
  nlohmann::ordered_json j = {{"format", 1},
                              {"level", level},
                              {"template", templateIndex},
                              {"levelNumber", levelNumber},
                              {"seed", random.seed},
                              {"draws", random.draws},
                              {"stepPhase", stepPhase},
                              {"launchFrame", launchFrame},
                              {"resultFrame", resultFrame},
                              {"seconds", seconds},
                              {"frames", PackFloats(lengths)},
                              {"timeScales", Runs(scales)},
                              {"stickStep", stickStep},
                              {"sticks", PackFloats(stickValues)},
                              {"acts", acted}};
  return j.dump();
}

// Stops at the first thing that does not hold and names it in `why`. The order matters: the time
// scales need the number of frames, and the result frame can be judged only once the frame list is
// filled.
std::optional<AttemptRecord> AttemptRecord::FromJson(std::string_view text, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<AttemptRecord> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::optional<nlohmann::json> parsed = ParseStoredObject(text, why, Replays::MaxRecordBytes);
  if (!parsed) return std::nullopt;
  const nlohmann::json& j = *parsed;
  AttemptRecord r;
  // Whole numbers only, and in range: a float or a huge value would be cut to something else unseen.
  auto whole = [&](const char* key, std::int64_t min, std::int64_t max, auto& to) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // A number too large for a signed 64-bit integer would come out of the conversion as something
    // else, so anything above max is read as max + 1, which the range test then refuses.
    const std::int64_t v = it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(max)
                               ? max + 1
                               : it->get<std::int64_t>();
    if (v < min || v > max) return false;
    to = static_cast<std::remove_reference_t<decltype(to)>>(v);
    return true;
  };
  constexpr std::int64_t MaxFrames = 100'000'000;  // the most frames a run plays
  std::int64_t seed = 0, draws = 0;
  // The fields are all read while this table is built; the loop after it only reports the first
  // that failed.
  const std::pair<const char*, bool> checks[] = {
      {"template", whole("template", 0, 1'000'000, r.templateIndex)},
      {"levelNumber", whole("levelNumber", 1, 2147483647, r.levelNumber)},
      {"seed", whole("seed", 0, 4294967295, seed)},
      // A generator is never drawn from this often in a session; discarding that many would hang the start.
      {"draws", whole("draws", 0, 100'000'000, draws)},
      {"launchFrame", whole("launchFrame", 0, MaxFrames, r.launchFrame)},
      {"resultFrame", whole("resultFrame", 0, MaxFrames, r.resultFrame)},
      {"stickStep", whole("stickStep", -1, MaxFrames, r.stickStep)}};
  for (auto [key, ok] : checks)
    if (!ok) return fail(std::string("/") + key + ": missing, not a whole number or out of range");
  r.random = {std::uint32_t(seed), std::uint64_t(draws)};
  try {
    if (j.at("format") != 1) return fail("/format: not a format this game reads");
    r.level = j.at("level").get<std::string>();
    r.stepPhase = j.at("stepPhase").get<double>();
    r.seconds = j.at("seconds").get<double>();
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("a field is missing or of another type: ") + e.what());
  }
  if (!(r.stepPhase >= 0 && r.stepPhase < 1)) return fail("/stepPhase: out of range");
  if (!(r.seconds >= 0 && r.seconds < 1e7)) return fail("/seconds: out of range");
  auto unpack = [&](const char* key) -> std::optional<std::vector<float>> {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return UnpackFloats(it->get<std::string>());
  };
  auto lengths = unpack("frames"), stickValues = unpack("sticks");
  const auto runs = j.find("timeScales");
  // Without lengths the count is 0 and the runs would most likely fail too, so the lengths are
  // tested first and the message names the real cause.
  auto scales = runs == j.end() ? std::nullopt : FromRuns(*runs, lengths ? lengths->size() : 0);
  if (!lengths) return fail("/frames: not packed frame lengths");
  if (!scales) return fail("/timeScales: not runs of the frames' time scales");
  if (!stickValues || stickValues->size() % 2) return fail("/sticks: not packed stick values");
  for (std::size_t i = 0; i < lengths->size(); ++i) {
    const float s = (*lengths)[i], t = (*scales)[i];
    // A frame is at most the window's cap (1/15 s); the scale is the developer's at most 100.
    if (!(s >= 0 && s <= 1) || !(t >= 0 && t <= 100)) return fail("/frames: a frame out of range");
    r.frames.push_back({s, t});
  }
  for (std::size_t i = 0; i < stickValues->size(); i += 2) {
    const engine::Vec2 s{(*stickValues)[i], (*stickValues)[i + 1]};
    // Written as a negated range test so that not-a-number, which the packed bits can hold, fails
    // as well.
    if (!(s.x >= -1 && s.x <= 1 && s.y >= -1 && s.y <= 1)) return fail("/sticks: a stick out of range");
    r.sticks.push_back(s);
  }
  // resultFrame is an index into the frames: with 121 of them it can be 120 at most. The launch
  // may fall in the same frame as the result but not after it.
  if (r.launchFrame < 0 || r.resultFrame < r.launchFrame || r.resultFrame >= std::int64_t(r.frames.size()))
    return fail("/resultFrame: not within the recorded frames");
  const auto acts = j.find("acts");
  if (acts == j.end() || !acts->is_array()) return fail("/acts: not a list");
  auto point = [](const nlohmann::json& p) -> std::optional<engine::Vec3> {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
      return std::nullopt;
    engine::Vec3 v{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    if (!Plausible(v)) return std::nullopt;
    return v;
  };
  for (std::size_t i = 0; i < acts->size(); ++i) {
    const nlohmann::json& a = (*acts)[i];
    const std::string at = "/acts/" + std::to_string(i);
    if (!a.is_object() || !a.contains("f") || !a["f"].is_number_integer() || !a.contains("s") ||
        !a["s"].is_number_integer() || !a.contains("a") || !a["a"].is_string())
      return fail(at + ": not an act");
    Step s;
    s.frame = a["f"].get<std::int64_t>();
    s.step = a["s"].get<std::int64_t>();
    const std::string name = a["a"].get<std::string>();
    bool known = false;
    for (auto [act, n] : ActNames)
      if (name == n) s.act = act, known = true;
    if (!known) return fail(at + "/a: unknown act \"" + name + "\"");
    // Only the kinds that ToJson writes a point for must have one; on other acts a stray "p" is
    // ignored.
    if (s.act == Act::NewLine || s.act == Act::Point) {
      auto p = a.contains("p") ? point(a["p"]) : std::nullopt;
      if (!p) return fail(at + "/p: not a point");
      s.point = *p;
    }
    if (s.act == Act::LayLine) {
      if (!a.contains("ps") || !a["ps"].is_array()) return fail(at + "/ps: not a list of points");
      for (const nlohmann::json& pj : a["ps"]) {
        auto p = point(pj);
        if (!p) return fail(at + "/ps: not a point");
        s.points.push_back(*p);
      }
    }
    r.acts.push_back(std::move(s));
  }
  return r;
}

Replays::Replays(engine::Scene& scene, GameManager& gameManager, engine::KeyValueStore* store)
    : _scene(scene), _gameManager(gameManager), _store(store) {
  Subscribe(true);
}

void Replays::Shutdown() { Subscribe(false); }

// One table serves both the constructor and Shutdown, so a handler added here is covered at both
// ends.
void Replays::Subscribe(bool on) {
  using Handler = void (Replays::*)();
  const std::pair<GameEvent*, Handler> table[] = {{&_gameManager.OnPreparePhase, &Replays::OnPrepare},
                                                  {&_gameManager.OnPlaying, &Replays::OnPlaying},
                                                  {&_gameManager.OnComplete, &Replays::OnComplete},
                                                  {&_gameManager.OnFailed, &Replays::OnEnd}};
  engine::SubscribeEach(on, this, table);
}

// With a build at frame 100, an act inside a step of frame 105 gets 5, and one in the same frame
// but outside its steps gets 6. NextFrame hands acts out before their frame runs, so the second is
// replayed ahead of frame 6.
std::int64_t Replays::FrameKey() const {
  const engine::Time& t = _scene.time();
  // Between frames `frame` already names the next one; an act late in a frame (after its steps) comes before
  // the next frame as far as anything that decides the fight is concerned.
  return t.frame - _live->startFrame + (t.inFrame && !t.inStep ? 1 : 0);
}

std::int64_t Replays::StepKey() const { return _scene.time().steps - _live->startSteps; }

// Has two roles. During Starting it turns the replay on and drops any open recording; otherwise it
// opens a new recording, and an unfinished one of the level before is lost.
void Replays::LevelBuilt(const std::string& level, int templateIndex, int levelNumber) {
  engine::Time& t = _scene.time();
  if (_state == State::Starting) {
    // The replay's level stands where the recorded one did: the generator, and the part of a step already
    // gone by, as they were.
    _scene.random().Restore(_playing.random);
    t.stepAccumulator = _playing.stepPhase;
    _state = State::Playing;
    _frame = 0;
    _nextAct = 0;
    _startSteps = t.steps;
    _live.reset();
    return;
  }
  Live live;
  live.record.level = level;
  live.record.templateIndex = templateIndex;
  live.record.levelNumber = levelNumber;
  live.record.random = _scene.random().state();
  live.record.stepPhase = t.stepAccumulator;
  // A level built inside a frame would share that frame with the level before: not replayable from its build.
  live.replayable = !t.inFrame && !Replaying();
  // The zero points that FrameKey and StepKey count from.
  live.startFrame = t.frame;
  live.startSteps = t.steps;
  _live = std::move(live);
}

// Adds one act to the open recording. Nothing is taken down during a replay, whose acts come from
// a record already.
void Replays::Record(Act act, engine::Vec3 point, std::vector<engine::Vec3> points) {
  if (!_live || Replaying()) return;
  AttemptRecord::Step s;
  s.act = act;
  s.frame = FrameKey();
  // -1 marks an act made outside the steps. It decides who replays the act: StepActs goes by the
  // step number, NextFrame by the frame.
  s.step = _scene.time().inStep ? StepKey() : -1;
  s.point = point;
  s.points = std::move(points);
  _live->record.acts.push_back(std::move(s));
}

// Stores only the values and the step of the first one, so the position in the list stands for the
// step: if the first stick was read at step 40 and three are stored, the next must come at step
// 43.
void Replays::RecordStick(engine::Vec2 stick) {
  if (!_live || Replaying()) return;
  AttemptRecord& r = _live->record;
  const std::int64_t step = StepKey();
  if (r.stickStep < 0) r.stickStep = step;
  // Every driving step reads the stick; one missing would shift every later one.
  if (step != r.stickStep + std::int64_t(r.sticks.size())) _live->replayable = false;
  r.sticks.push_back(stick);
}

void Replays::Frame(float /*deltaTime*/) {
  if (!_live || Replaying()) return;
  const engine::Time& t = _scene.time();
  AttemptRecord& r = _live->record;
  // The list must hold exactly the frames before this one. A frame left out or counted twice would
  // put every later act at the wrong place, so the attempt is given up for replay.
  if (t.frame - _live->startFrame != std::int64_t(r.frames.size())) _live->replayable = false;
  r.frames.push_back({t.unscaledDeltaTime, t.frameTimeScale});
}

// One raised inside a step is taken to follow from the input of that step, as with the launch
// below, and is not recorded as an act.
void Replays::OnPrepare() {
  if (!_scene.time().inStep) Record(Act::Prepare);
}

void Replays::OnPlaying() {
  if (!_live || Replaying()) return;
  // A launch from inside a step (the ink ran out) follows from the stroke; only Go! is the player's.
  if (!_scene.time().inStep) Record(Act::Launch);
  // Set for both kinds of launch, also the one not recorded as an act: FramesNow needs it to tell
  // the drawing from the fight, and OnComplete drops an attempt without it.
  _live->record.launchFrame = FrameKey();
  _live->launchTime = _scene.time().gameTime;
}

void Replays::OnComplete() {
  if (Playing()) {
    ReplayResult();
    return;
  }
  if (!_live || Replaying()) return;
  // Taken out of _live before the tests, so the recording is closed on every path below, whether
  // the win is kept or not.
  Live live = std::move(*_live);
  _live.reset();
  AttemptRecord& r = live.record;
  const engine::Time& t = _scene.time();
  if (!live.replayable || r.launchFrame < 0 || !t.inFrame) return;
  // The frame running now is the one the fight ended in (in a step, or as the last driver is freed at its
  // end); the replay runs it whole.
  const std::int64_t frame = t.frame - live.startFrame;
  // A win inside a step comes before Frame has stored the running frame, so it is added here; a
  // win after Frame finds it there. A win in frame 120 with frames 0 to 119 stored adds one, makes
  // 121 and sets resultFrame to 120.
  if (frame == std::int64_t(r.frames.size())) r.frames.push_back({t.unscaledDeltaTime, t.frameTimeScale});
  if (frame + 1 != std::int64_t(r.frames.size())) return;
  r.resultFrame = std::int64_t(r.frames.size()) - 1;
  r.seconds = t.gameTime - live.launchTime;
  // Set whether or not the run is the best, so that the win just played can always be watched.
  _lastWin = r;
  KeepIfBest(r);
}

// A lost attempt is not kept; in a replay the loss is a result like a win and goes to the same
// check.
void Replays::OnEnd() {
  if (Playing()) {
    ReplayResult();
    return;
  }
  if (!Replaying()) _live.reset();
}

// Looks in the store at most once per level, since a level without a usable run is cached as well.
// The pointer leads into that cache, where KeepIfBest overwrites the run it points to, so a caller
// that needs it longer must copy it.
const AttemptRecord* Replays::Best(const std::string& level) {
  for (const Cached& c : _best)
    if (c.level == level) return c.best ? &*c.best : nullptr;
  Cached cached{level, std::nullopt};
  const std::string key = std::string(BestKeyPrefix) + level;
  if (_store) {
    std::optional<std::string> text;
    try {
      text = _store->Get(key);
    } catch (const std::exception& e) {
      std::cerr << "best run of " << level << ": cannot be read (" << e.what() << ")\n";
    }
    if (text) {
      std::string why;
      cached.best = AttemptRecord::FromJson(*text, &why);
      // A sound record under the wrong key would set a time from another level for this one to
      // beat, so it is treated like an unreadable one.
      if (cached.best && cached.best->level != level) {
        cached.best.reset();
        why = "/level: another level's run";
      }
      if (!cached.best) {
        // Kept aside as an unreadable save is: the level plays on, and the text is not lost.
        std::string kept;
        // The copy comes before the removal: if the copy fails, the text still stands under its
        // own key.
        try {
          kept = KeepUnreadable(*_store, key + ".unreadable", *text);
          _store->Remove(key);
        } catch (const std::exception&) {
        }
        std::cerr << "best run of " << level << ": " << why << "; kept under " << kept << '\n';
      }
    }
  }
  _best.push_back(std::move(cached));
  return _best.back().best ? &*_best.back().best : nullptr;
}

// An equal time does not replace the older run.
void Replays::KeepIfBest(const AttemptRecord& won) {
  const AttemptRecord* best = Best(won.level);
  if (best && best->seconds <= won.seconds) return;
  // Best has just put an entry for this level into the cache, even if an empty one, so the loop
  // finds one to fill.
  for (Cached& c : _best)
    if (c.level == won.level) c.best = won;
  const std::string text = won.ToJson();
  std::string refusal;
  // A refused write goes into the log line only; the run stays the best in the cache until the
  // session ends.
  if (_store) {
    try {
      _store->Set(std::string(BestKeyPrefix) + won.level, text);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
  }
  engine::EventLog::Line line{{"level", won.level}, {"seconds", won.seconds}, {"bytes", text.size()}};
  if (!refusal.empty()) line["error"] = refusal;
  _scene.log().Emit("bestRun", line);
}

// False if a replay is already on, there is no record to play, nobody listens to OnStart or the
// level was not built. On true the level stands and the first frame is still to be played.
bool Replays::Start(Source source) {
  if (Replaying()) return false;
  const AttemptRecord* record = nullptr;
  if (source == Source::LastWin) {
    record = LastWin();
  } else if (LevelCreator* creator = ServiceLocator::LevelCreator()) {
    record = Best(creator->CurrentTemplate());
  }
  if (!record || !_gameManager.OnStart.HasHandlers()) return false;
  // A copy, so the replay does not depend on the pointer into the cache or to the last win.
  _playing = *record;
  _source = source;
  _fast = false;
  _state = State::Starting;
  _scene.log().Emit("replay", {{"phase", "start"},
                               {"source", source == Source::Best ? "best" : "lastWin"},
                               {"level", _playing.level}});
  // The whole start happens inside this call: StartLevel asks Pending, has the recorded template
  // built, and LevelBuilt moves the state on to Playing. A state that is still Starting afterwards
  // means that the chain broke.
  _gameManager.OnStart.Raise();
  if (_state != State::Playing) {  // the level could not be built as recorded
    _state = State::Idle;
    _scene.log().Emit("replay", {{"phase", "end"}, {"matched", false}});
    return false;
  }
  return true;
}

// Not null only between Start and LevelBuilt, so a later OnStart goes by the player's progress
// again.
const AttemptRecord* Replays::Pending() const { return _state == State::Starting ? &_playing : nullptr; }

// Gives the acts recorded for the running step, in their order, and moves past them, so a second
// call in the same step returns none of them again. The pointers lead into _playing and hold until
// the next Start replaces it.
std::vector<const AttemptRecord::Step*> Replays::StepActs() {
  std::vector<const AttemptRecord::Step*> out;
  if (!Playing()) return out;
  const std::int64_t step = _scene.time().steps - _startSteps;
  while (_nextAct < _playing.acts.size()) {
    const AttemptRecord::Step& s = _playing.acts[_nextAct];
    // Stops at an act of a later step, and also at one made outside the steps: that one is for
    // NextFrame, and nothing behind it may overtake it.
    if (s.step < 0 || s.step > step) break;
    if (s.step == step) out.push_back(&s);
    ++_nextAct;
  }
  return out;
}

// With stickStep 40, step 43 reads the fourth value, at index 3. Before the first and after the
// last recorded value the stick rests at zero.
engine::Vec2 Replays::StepStick() {
  if (!Playing() || _playing.stickStep < 0) return {};
  const std::int64_t i = _scene.time().steps - _startSteps - _playing.stickStep;
  return i >= 0 && i < std::int64_t(_playing.sticks.size()) ? _playing.sticks[std::size_t(i)]
                                                            : engine::Vec2{};
}

// Tells how many recorded frames to run now. A launch at frame 1500 is reached in portions of 600,
// 600 and 300 if none of those frames is paused; in the fight it is 1, or 4 when fast. If 300
// paused frames come next at normal speed, the answer is 301: the pause and one frame after it.
int Replays::FramesNow() const {
  if (!Playing()) return 0;
  const std::int64_t left = std::int64_t(_playing.frames.size()) - _frame;
  // Before the launch there is nothing to watch: it is played at once (a long drawing in a few frames).
  std::int64_t n = _frame < _playing.launchFrame ? std::min<std::int64_t>(_playing.launchFrame - _frame, 600)
                                                 : (_fast ? 4 : 1);
  // The player's pauses are not watched: their frames pass at once.
  for (std::int64_t i = _frame; i < std::int64_t(_playing.frames.size()) && n < 100000; ++i, ++n)
    if (_playing.frames[std::size_t(i)].timeScale != 0) break;
  // Never asks for more frames than the record has left, since NextFrame would throw beyond its
  // end.
  return int(std::max<std::int64_t>(0, std::min(n, left)));
}

// Prepares the next recorded frame: sets its time scale, carries out the acts that are due before
// it and returns its length. Playing is asked again on each turn because a raised event may end
// the replay.
float Replays::NextFrame() {
  const AttemptRecord::Frame f = _playing.frames.at(std::size_t(_frame));
  _scene.time().timeScale = f.timeScale;
  while (Playing() && _nextAct < _playing.acts.size()) {
    const AttemptRecord::Step& s = _playing.acts[_nextAct];
    // A step's act is left for StepActs as long as its step is still to come; an act outside the
    // steps waits until its frame is reached.
    if (s.step >= 0 ? s.step >= _scene.time().steps - _startSteps : s.frame > _frame) break;
    // Moved on before the act is carried out, so a handler that leads back to the list does not
    // meet the same act again.
    ++_nextAct;
    if (s.step >= 0) continue;  // a step's act its step never took (cannot happen in a replay that matches)
    if (s.act == Act::Prepare) {
      if (_gameManager.OnPreparePhase.HasHandlers()) _gameManager.OnPreparePhase.Raise();
    } else if (s.act == Act::Launch) {
      if (_gameManager.OnPlaying.HasHandlers()) _gameManager.OnPlaying.Raise();
    } else if (_drawingActs) {
      // The remaining kinds change the drawing and go to whoever has set this callback; without
      // one they are passed over.
      _drawingActs(s);
    }
  }
  // While a frame runs, _frame therefore names the one after it, which is why ReplayResult
  // subtracts 1.
  ++_frame;
  return f.seconds;
}

// The replay matches if its result falls in the recorded frame: a result recorded at 120 has to
// come while _frame is 121. This only notes the outcome; Finish does the way back.
void Replays::ReplayResult() {
  if (!Playing()) return;
  _matched = _frame - 1 == _playing.resultFrame;
  _state = State::Ending;
}

void Replays::EndOfRecord() {
  if (!Playing()) return;
  // The record ran out with no result: the replay did not play as recorded. Say so and go back.
  _matched = false;
  // Finish does nothing in any other state, so this has to come first.
  _state = State::Ending;
  Finish();
}

void Replays::Finish() {
  if (_state != State::Ending) return;
  // Idle before anything is raised or shown, so what follows counts as ordinary play and no longer
  // as a replay.
  _state = State::Idle;
  _scene.log().Emit("replay", {{"phase", "end"}, {"matched", _matched}});
  // After a best run the level must be built anew, which waits for BetweenFrames: LevelBuilt marks
  // a level built inside a frame as not replayable. After a last win only the result is shown
  // again.
  if (_source == Source::Best)
    _backToStart = true;
  else
    _gameManager.ShowResultAgain();
}

// Must run outside a frame. A record that ends without a result is closed first, and if that asks
// for a new start, the same call raises it.
void Replays::BetweenFrames() {
  if (Playing() && _frame >= std::int64_t(_playing.frames.size())) EndOfRecord();
  if (!_backToStart) return;
  // Cleared before the event, so one finished replay leads to one start.
  _backToStart = false;
  if (_gameManager.OnStart.HasHandlers()) _gameManager.OnStart.Raise();
}

}  // namespace game
