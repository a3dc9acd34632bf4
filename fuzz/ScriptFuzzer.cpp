// The headless script reader, then the host playing what it read. A script either fails with a ScriptError or
// gives actions in frame order that write back to lines reading as the same actions (the soak's recordings
// rely on that); the actions the boot check lets through are then played on the booted game.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/game/Script.h"
#include "fuzz/BootedGame.h"
#include "fuzz/JsonMutator.h"
#include "fuzz/ScriptInput.h"

namespace {

// A script may wait a million frames; the harness plays the order of its actions, not the waits.
constexpr long MaxGap = 8;
constexpr long MaxFrames = 120;

bool Excluded(const app::ScriptAction& a) {
  using K = app::ScriptAction::Kind;
  // Quit only ends the run.
  return a.kind == K::Quit || fuzz::Exports(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<app::Script> script = fuzz::ReadScript(data, size, "fuzz.jsonl");
  if (!script) return 0;
  const auto& actions = script->actions();
  std::string written;
  for (size_t i = 0; i < actions.size(); ++i) {
    if (i && actions[i].frame < actions[i - 1].frame) std::abort();
    written += app::ToScriptLine(actions[i]) + "\n";
  }
  std::vector<std::string> again;
  app::Script back = app::Script::Parse(written, "written.jsonl", again);
  if (back.actions().size() != actions.size() || !again.empty()) std::abort();
  for (size_t i = 0; i < actions.size(); ++i)
    if (app::ToScriptLine(back.actions()[i]) != app::ToScriptLine(actions[i])) std::abort();

  fuzz::BootedGame& g = fuzz::Game();
  g.StartLevel();
  long played = 0, frame = actions.empty() ? 0 : actions.front().frame;
  for (const app::ScriptAction& a : actions) {
    if (Excluded(a) || !g.host->Refusal(a).empty()) continue;
    for (long f = 0; f < std::min(a.frame - frame, MaxGap) && played < MaxFrames; ++f, ++played)
      g.host->Frame(1.0f / 60.0f);
    frame = a.frame;
    if (played >= MaxFrames) break;
    g.host->Perform(a);
  }
  g.host->Frame(1.0f / 60.0f);
  g.host->warnings().clear();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words{{"startPlayButton",
                                       "startGameButton",
                                       "pauseButton",
                                       "unPauseButton",
                                       "pauseRestartButton",
                                       "nextLevelButton",
                                       "restartLevelButton",
                                       "enemy",
                                       "ResetLevel",
                                       "GoToNextLevel",
                                       "GoToPreviousLevel",
                                       "W",
                                       "L",
                                       "Return",
                                       "P",
                                       "Left",
                                       "Pad A",
                                       "click",
                                       "drag",
                                       "dragWorld",
                                       "frames",
                                       "down"}};
  return fuzz::MutateJsonLines(data, size, maxSize, seed, words);
}
