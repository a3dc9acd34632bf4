// The challenge reader: whatever a friend's file holds, FromText refuses it naming the file and a JSON
// pointer, or gives a challenge within the limits that writes out to a text reading back as the same
// challenge; a level it names that the assets hold gets the challenger in place of its enemies, or a refusal
// naming the file.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/game/ChallengePlay.h"
#include "engine/core/AssetError.h"
#include "engine/core/Template.h"
#include "fuzz/JsonMutator.h"
#include "game/drawing/Challenge.h"

namespace {

bool Refused(const engine::AssetError& e, const std::string& file) {
  return std::string_view(e.what()).rfind(file + ": /", 0) == 0;
}

bool WithinLimits(const game::Challenge& c) {
  using C = game::Challenge;
  if (c.strokes.empty() || c.strokes.size() > C::MaxStrokes || c.name.empty() ||
      c.name.size() > C::MaxNameBytes || c.levelNumber < 1 ||
      !engine::TemplateLibrary::OutsideRoot(c.level).empty())
    return false;
  size_t points = 0;
  for (const auto& stroke : c.strokes) {
    points += stroke.size();
    for (const engine::Vec3& p : stroke)
      for (float v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) * 1000 > float(C::MaxMillimetres)) return false;
  }
  return points <= C::MaxPoints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "challenge.json";
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::Challenge challenge;
  try {
    challenge = game::Challenge::FromText(text, file);
  } catch (const engine::AssetError& e) {
    if (!Refused(e, file)) std::abort();
    return 0;
  }
  if (!WithinLimits(challenge)) std::abort();
  const std::string out = challenge.ToText();
  if (game::Challenge::FromText(out, file).ToText() != out) std::abort();
  // Read through the shipped assets; the path has passed the reader's check, so it stays inside them.
  static const engine::TemplateLibrary library(INKDERBY_ASSETS);
  if (library.Exists(challenge.level)) try {
      app::ChallengeLevel(library, challenge.level, app::ChallengerTemplate, file);
    } catch (const engine::AssetError& e) {
      // A file that is no level is named by its own path; a level without an enemy by the challenge's.
      if (!Refused(e, file) && std::string_view(e.what()).rfind(challenge.level + ": ", 0) != 0) std::abort();
    }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  static const fuzz::Vocabulary words{{"version", "level", "path", "number", "seed", "name", "strokes",
                                       "levels/level1.json", "levels/workshop.json", "templates/arena.json"}};
  return fuzz::MutateJson(data, size, maxSize, seed, words);
}
