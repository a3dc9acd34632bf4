// A recorded session (`--record` output) read back. The reader refuses it with a ScriptError or gives its
// actions; the session line the recorder writes for the options read from one reads back as those options.
// The recording is then replayed as `inkderby --headless --script FILE` replays one: a host of its own booted
// with the options the session names (the check of its session line, its saved progress played on in
// memory), then its frames at the recorded frame rate until its quit line. Waits are shortened to a few
// frames so that every line is reached; an export is left out, as it would write into the shipped enemies.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game/GameHost.h"
#include "app/game/Recorder.h"
#include "app/game/Script.h"
#include "engine/core/AssetError.h"
#include "fuzz/JsonMutator.h"
#include "fuzz/Scratch.h"
#include "fuzz/ScriptInput.h"

namespace {

namespace fs = std::filesystem;
using K = app::ScriptAction::Kind;

constexpr long MaxGap = 8;
constexpr long MaxFrames = 240;

app::HostOptions OptionsOf(const app::ScriptSession& s) {
  app::HostOptions o;
  o.fps = s.fps.value_or(o.fps);
  o.seed = s.seed.value_or(o.seed);
  o.dev = s.dev.value_or(o.dev);
  o.tutorial = s.tutorial.value_or(o.tutorial);
  o.createEnemy = s.createEnemy.value_or(o.createEnemy);
  o.level = s.level.value_or(o.level);
  o.mute = s.mute.value_or(o.mute);
  return o;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The recorder's session line for the options, saved progress and settings read from `session` reads back as
// them.
void CheckSessionRoundTrip(const app::ScriptAction& session, const fs::path& file) {
  const app::HostOptions o = OptionsOf(session.session);
  const std::optional<std::string> saved = session.session.saved.value_or(std::nullopt);
  const std::optional<std::string> settings = session.session.settings.value_or(std::nullopt);
  {
    app::InputRecorder recorder(file.string());
    recorder.Session(o, saved, settings);
  }
  std::vector<std::string> warnings;
  app::Script back = app::Script::Parse(Read(file), "recorded.jsonl", warnings);
  const app::ScriptAction* again = back.session();
  if (!again || !warnings.empty()) std::abort();
  app::ScriptAction expected = session;
  expected.session = {o.fps, o.seed, o.dev, o.tutorial, o.createEnemy, o.level, saved, settings, o.mute};
  if (app::ToScriptLine(*again) != app::ToScriptLine(expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<app::Script> script = fuzz::ReadScript(data, size, "recording.jsonl");
  if (!script) return 0;
  const app::ScriptAction* session = script->session();
  if (!session) return 0;  // a plain script: the script harness's
  const fs::path& scratch = fuzz::ScratchFolder();
  CheckSessionRoundTrip(*session, scratch / "session.jsonl");

  std::string replay;
  long frame = 0, last = 0;
  for (const app::ScriptAction& a : script->actions()) {
    if (fuzz::Exports(a)) continue;
    app::ScriptAction shortened = a;
    frame += std::min(a.frame - last, MaxGap);
    last = a.frame;
    shortened.frame = frame;
    replay += app::ToScriptLine(shortened) + "\n";
  }
  std::ofstream(scratch / "replay.jsonl", std::ios::binary | std::ios::trunc) << replay;

  app::HostOptions o = OptionsOf(session->session);
  o.headless = true;
  o.script = (scratch / "replay.jsonl").string();
  o.assetsDir = (scratch / "assets").string();
  o.dataDir = (scratch / "replay-data").string();
  fs::remove_all(o.dataDir);
  app::GameHost host(o);
  try {
    host.Boot();
  } catch (const app::ScriptError&) {
    return 0;  // a line naming what this game has not (a button, a command)
  } catch (const engine::AssetError& e) {
    if (e.file().empty()) std::abort();
    return 0;  // a level the session names that is not there
  }
  const long frames = std::min(host.DefaultFrames(), MaxFrames);
  for (long f = 0; f < frames && !host.QuitRequested(); ++f) {
    host.Frame(1.0f / float(o.fps));
    host.warnings().clear();
  }
  host.Shutdown();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words{{"session",
                                       "fps",
                                       "seed",
                                       "dev",
                                       "tutorial",
                                       "level",
                                       "createEnemy",
                                       "saved",
                                       "screen",
                                       "pointer",
                                       "down",
                                       "key",
                                       "stick",
                                       "console",
                                       "quit",
                                       "frame",
                                       "levels/level2.json",
                                       "ResetLevel",
                                       "GoToNextLevel",
                                       "GoToPreviousLevel",
                                       "Backspace",
                                       "Return",
                                       "Escape",
                                       "P",
                                       "W",
                                       "L",
                                       "Z",
                                       "Left Ctrl",
                                       "Pad A",
                                       "Pad Start",
                                       R"({"LevelIndex":3,"LevelSortIndex":3,"Money":0})"}};
  return fuzz::MutateJsonLines(data, size, maxSize, seed, words);
}
