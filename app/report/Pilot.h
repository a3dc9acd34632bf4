// The scripts the tools play: a drawing (the start click, the strokes, Go!) and a pilot's plan for the
// fight, whose frames count from the first frame of driving.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/report/FightRunner.h"

namespace app::report {

using ScriptLine = nlohmann::ordered_json;  // keeps "frame" first, as the scripts are written

/// A drawing script (tools/drawings/NAME.jsonl): every line up to the Go! click.
struct Drawing {
  std::string name;  // the file's stem
  std::vector<ScriptLine> lines;
  long lastFrame = 0;  // the frame of its last line (the Go! click)
};

/// Reads a drawing; a line that is not a JSON object with a frame is an error naming the file and line.
Drawing ReadDrawing(const std::filesystem::path& file);

/// A pilot action (a script line without its frame), held from `at` frames after driving begins.
struct Step {
  long at = 0;
  ScriptLine action;
};

struct Plan {
  std::string name;
  std::vector<Step> steps;
};

/// The pilot that drives at the nearest live enemy from the first frame of driving, at `throttle`.
Plan Chase(float throttle = 1);
/// The stick held at [x, y] from the first frame of driving.
Plan Stick(float x, float y);

/// The whole script: the drawing, then the plan with its steps placed from `drivingFrame` on.
std::string ComposeScript(const Drawing& drawing, const Plan& plan, long drivingFrame);

/// The first frame of driving for each drawing on each level: the frame after the launch's "Playing" phase,
/// looked up by playing the drawing alone (seed 1), so the plans follow however long the launch takes. A
/// drawing that never reaches it starts its pilot right after its last line. Indexed [level][drawing].
std::vector<std::vector<long>> DrivingFrames(const Game& game, const std::vector<std::string>& levels,
                                             const std::vector<Drawing>& drawings, int parallel);

/// The frame budget of a fight that is cut `cut` seconds after driving begins.
long FightFrames(long drivingFrame, double cut);

}  // namespace app::report
