/*
 * Builds the text of scripts from a recorded drawing and a plan, and works out where the two join.
 * Plans are stored with frames relative to the start of driving, so that start must be known
 * before a plan can be composed. DrivingFrames finds it by running the drawings with an empty
 * plan; ComposeScript then shifts each step by it.
 */
#include "app/report/Pilot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app::report {

namespace {

// Long enough for any launch: the drawing's own frames are past, and today's launch takes 3 s.
constexpr long LaunchLookFrames = 30 * Fps;

}  // namespace

Drawing ReadDrawing(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  Drawing d;
  d.name = file.stem().string();
  std::string text;
  // Blank lines are skipped but still counted, so the number in an error matches the file.
  for (int n = 1; std::getline(in, text); ++n) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions off, bad JSON gives a discarded value, which fails is_object() below and
    // gets the same error as a wrong line.
    ScriptLine line = ScriptLine::parse(text, nullptr, false);
    if (!line.is_object() || !line.contains("frame") || !line["frame"].is_number_integer() ||
        line["frame"].get<long>() < 0)
      throw std::runtime_error(file.string() + ":" + std::to_string(n) +
                               ": expected a script line, a JSON object with a frame");
    // The maximum is kept, so lines out of frame order still give the drawing's end.
    d.lastFrame = std::max(d.lastFrame, line["frame"].get<long>());
    d.lines.push_back(std::move(line));
  }
  if (d.lines.empty()) throw std::runtime_error(file.string() + ": no script lines");
  return d;
}

Plan Chase(float throttle) {
  ScriptLine action{{"chase", "enemy"}};
  if (throttle != 1) action["throttle"] = throttle;
  return {throttle == 1 ? "chase" : "chase at " + std::to_string(int(std::lround(throttle * 100))) + " %",
          {{0, action}}};
}

Plan Stick(float x, float y) {
  std::ostringstream name;
  name << "stick [" << x << ", " << y << "]";
  return {name.str(), {{0, ScriptLine{{"joystick", {x, y}}}}}};
}

std::string ComposeScript(const Drawing& drawing, const Plan& plan, long drivingFrame) {
  std::string out;
  for (const ScriptLine& line : drawing.lines) out += line.dump() + "\n";
  for (const Step& s : plan.steps) {
    // The frame is inserted first and the action's keys after it; the ordered JSON type keeps that
    // order in the output.
    ScriptLine line{{"frame", drivingFrame + s.at}};
    for (const auto& [key, value] : s.action.items()) line[key] = value;
    out += line.dump() + "\n";
  }
  return out;
}

std::vector<std::vector<long>> DrivingFrames(const Game& game, const std::vector<std::string>& levels,
                                             const std::vector<Drawing>& drawings, int parallel) {
  std::vector<FightJob> jobs;
  for (const std::string& level : levels)
    for (const Drawing& d : drawings)
      jobs.push_back({level, 1, ComposeScript(d, {}, 0), d.lastFrame + LaunchLookFrames, true});
  std::vector<FightRun> runs = RunFights(game, jobs, parallel);
  std::vector<std::vector<long>> frames(levels.size(), std::vector<long>(drawings.size()));
  for (size_t l = 0; l < levels.size(); ++l)
    for (size_t d = 0; d < drawings.size(); ++d) {
      // Jobs were queued level by level with the drawings inside, so with 3 drawings, level 2 and
      // drawing 1 are run 2 * 3 + 1 = 7.
      const FightRun& r = runs[l * drawings.size() + d];
      if (!r.error.empty()) throw std::runtime_error(drawings[d].name + ": " + r.error);
      frames[l][d] = r.log.drivingFrom ? r.log.drivingFrame + 1 : drawings[d].lastFrame + 1;
    }
  return frames;
}

// A part of a frame counts as a whole one: from frame 200, a cut worth 150.5 frames gives 200 +
// 151 + 1 = 352.
long FightFrames(long drivingFrame, double cut) { return drivingFrame + long(std::ceil(cut * Fps)) + 1; }

}  // namespace app::report
