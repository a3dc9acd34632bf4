// The vehicle the whole-game benchmarks drive: drawn through the game as a player draws it, so it is built
// from the game's own templates (body, wheels, spheres, joints) and holds together as the player's does.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bench {

using Point = std::array<double, 3>;

// Strokes on the drawing plane (x = 0), each starting on the body, a wheel spawner or an earlier stroke, so
// that all of them join the vehicle: the standard frame from the body to both spawners, then a cabin over the
// body and braces behind it. Together they hold more than a full gauge (the launch then starts by itself),
// and none stands in front of the weapon.
inline const std::vector<std::vector<Point>> Strokes = {
    {{0, 1.05, -0.5}, {0, 0.5, -1.35}, {0, 0.45, 1.35}},
    {{0, 1.05, 0.5}, {0, 0.45, 1.35}},
    {{0, 1.45, -0.5}, {0, 2.2, -1.2}, {0, 2.2, 0.8}, {0, 1.45, 0.5}},
    {{0, 0.5, -1.35}, {0, 1.0, -2.2}, {0, 2.2, -1.2}},
    {{0, 2.2, -1.2}, {0, 3.0, -0.2}, {0, 2.2, 0.8}},
    {{0, 3.0, -0.2}, {0, 2.2, -0.2}, {0, 1.45, -0.2}},
    {{0, 0.5, -1.35}, {0, 1.5, -1.0}, {0, 2.2, -0.2}},
    {{0, 1.0, -2.2}, {0, 3.0, -0.2}},
};

/// The densest vehicle the gauge allows: one stroke over the standard frame, then back and forth in rows
/// 0.22 apart above it, drawn fast (0.3 units a frame) so that every spawn lays a midpoint sphere as well:
/// 69 spheres, each joined to every one its trigger touches.
inline std::vector<std::vector<Point>> DenseStrokes() {
  std::vector<Point> stroke{{0, 1.05, -0.5}, {0, 0.5, -1.35}, {0, 0.45, 1.35}};
  double y = 0.9, z = 1.4;
  for (int row = 0; row < 10; ++row, z = -z) {
    stroke.push_back({0, y, z});
    y += 0.22;
    stroke.push_back({0, y, z});
  }
  return {stroke};
}

/// Script lines that press Start and draw every stroke at `unitsPerFrame` (at least `minFrames` frames a
/// stroke); `frame` ends on the first frame after the drawing.
inline std::vector<nlohmann::json> DrawingScript(long& frame,
                                                 const std::vector<std::vector<Point>>& strokes = Strokes,
                                                 double unitsPerFrame = 0.05, long minFrames = 10) {
  std::vector<nlohmann::json> lines{{{"frame", 5}, {"click", "startPlayButton"}}};
  frame = 10;
  for (const auto& stroke : strokes) {
    double length = 0;
    for (size_t i = 1; i < stroke.size(); ++i)
      length += std::hypot(stroke[i][0] - stroke[i - 1][0], stroke[i][1] - stroke[i - 1][1],
                           stroke[i][2] - stroke[i - 1][2]);
    const long frames = std::max(minFrames, long(length / unitsPerFrame));
    lines.push_back({{"frame", frame}, {"dragWorld", stroke}, {"frames", frames}});
    frame += frames + 5;
  }
  return lines;
}

inline std::string ScriptText(const std::vector<nlohmann::json>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.dump() + "\n";
  return out;
}

}  // namespace bench
