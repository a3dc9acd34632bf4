// The standard vehicle of the scenario tests: one stroke from the body down past the rear spawner and along
// to the front one, launched with Go! on frame 80 (driving begins on frame 259).
#pragma once

#include <string>

namespace scenario {

inline constexpr long StandardGoFrame = 80;

/// The standard stroke's points, as a script's `dragWorld` takes them.
inline const std::string StandardStroke = "[[0,1.05,-0.5],[0,0.5,-1.35],[0,0.45,1.35]]";

/// Start, the stroke, Go!: the script lines that draw and launch the standard vehicle.
inline std::string StandardDrawAndGo() {
  return R"({"frame":5,"click":"startPlayButton"}
{"frame":10,"dragWorld":)" +
         StandardStroke + R"(,"frames":60}
{"frame":80,"click":"startGameButton"}
)";
}

}  // namespace scenario
