// The best-run reader: whatever text the store hands back, FromJson answers a record or nullopt and why, and
// a record it accepts writes out to a text that reads back as the same text.
#include <cstdlib>
#include <string>

#include "fuzz/JsonMutator.h"
#include "game/core/Replays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto record = game::AttemptRecord::FromJson(text, &why);
  if (!record) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (record->resultFrame < record->launchFrame || record->resultFrame >= std::int64_t(record->frames.size()))
    std::abort();
  const std::string written = record->ToJson();
  auto again = game::AttemptRecord::FromJson(written, &why);
  if (!again || again->ToJson() != written) std::abort();
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words{
      {"format",      "level",       "template", "levelNumber", "seed",       "draws",     "stepPhase",
       "launchFrame", "resultFrame", "seconds",  "frames",      "timeScales", "stickStep", "sticks",
       "acts",        "prepare",     "launch",   "undo",        "line",       "point",     "lay"}};
  return fuzz::MutateJson(data, size, maxSize, seed, words);
}
