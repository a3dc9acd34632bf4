// A challenge: a level and the vehicle a player won it with, in one small file a friend plays against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace game {

/// The picture the start screen shows for a challenger's vehicle: not a file, the window draws it as the game
/// starts.
inline constexpr const char* ChallengerPicture = "runtime:challenger";

struct Challenge {
  static constexpr int Version = 1;
  /// Read no further: the densest drawing the gauge allows takes under 2 KB.
  static constexpr std::size_t MaxBytes = 64 * 1024;
  static constexpr std::size_t MaxStrokes = 64;
  static constexpr std::size_t MaxPoints = 2048;  // all strokes together
  /// Millimetres from the origin along any axis; the whole arena lies within 20000.
  static constexpr long MaxMillimetres = 50000;
  static constexpr std::size_t MaxNameBytes = 24;  // the start screen shows it under the picture
  /// Objects and arrays in one another; the format itself needs 3 (the file, the strokes, a point).
  static constexpr int MaxDepth = 4;
  /// The folder of the data folder that exported challenges are written to.
  static constexpr const char* Folder = "challenges";

  /// The level's template path as the configuration's LevelPrefabs names it, and its number there (from 1).
  std::string level;
  int levelNumber = 0;
  uint32_t seed = 1;
  /// The challenger's vehicle's name, shown to whoever plays it.
  std::string name;
  /// The drawing, as the stroke code took each stroke's points, in drawing order.
  std::vector<std::vector<engine::Vec3>> strokes;

  /// Compact JSON, the points in whole millimetres.
  std::string ToText() const;
  /// Reads a challenge's text; an engine::AssetError names `file`, the JSON pointer of what is wrong and why.
  static Challenge FromText(std::string_view text, const std::string& file);
  /// Reads at most MaxBytes of the file; AssetError as FromText, or when it cannot be read or is larger.
  static Challenge Read(const std::filesystem::path& file);
  /// The name the game gives its file: the level and a digest of the text, never anything read from input.
  std::string FileName() const;
  /// Writes the file into `folder` (made if missing) whole or not at all; returns its path. Throws
  /// std::system_error with the system's reason.
  std::filesystem::path WriteInto(const std::filesystem::path& folder) const;
};

/// The challenge of the attempt just won on the live level: its level, the session's seed and the drawing
/// that was launched. Nothing when no vehicle was launched on it or the level is not one of the configured
/// list.
std::optional<Challenge> ChallengeOfLastWin();

/// The popup's Challenge button: writes the challenge of the attempt just won into the challenge folder,
/// hands its text on (Platform::challengeExported) and logs where it went. Returns the words the popup shows.
std::string ExportChallenge(engine::Scene& scene);

/// On a win: whether the live level was a challenge being played (then the win is logged as beaten).
bool NoteChallengeWin(engine::Scene& scene);

}  // namespace game
