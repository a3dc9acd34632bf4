/*
 * Turns a session into JSON objects, one per line, each tagged with the frame it applies to.
 * Session writes the opening line, Frame then compares the host's state with the values it last
 * wrote, and End finishes the file. Console lines share the same stream, so their place among the
 * frame lines is the order of the calls.
 */
#include "app/game/Recorder.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/game/Script.h"
#include "engine/core/JsonFields.h"

namespace app {

using nlohmann::json;

namespace {

json Pair(engine::Vec2 v) {
  return json::array({engine::ShortestDecimal(v.x), engine::ShortestDecimal(v.y)});
}

}  // namespace

InputRecorder::InputRecorder(const std::string& path) : out_(path, std::ios::trunc) {
  if (!out_) throw std::runtime_error(path + ": cannot write the recording");
}

void InputRecorder::Write(const std::string& line) { out_ << line << '\n'; }

void InputRecorder::Session(const HostOptions& o, const std::optional<std::string>& saved,
                            const std::optional<std::string>& settings) {
  json s = {{"fps", o.fps},           {"seed", o.seed},   {"dev", o.dev},
            {"tutorial", o.tutorial}, {"level", o.level}, {"createEnemy", o.createEnemy}};
  // Null means nothing was stored, which stays distinct from a stored empty string.
  s["saved"] = saved ? json(*saved) : json(nullptr);
  s["settings"] = settings ? json(*settings) : json(nullptr);
  s["mute"] = o.mute;
  Write(json{{"frame", 0}, {"session", s}}.dump());
  out_.flush();
}

// Not flushed here: the line stays buffered until a later Frame or End, unless the buffer fills
// first.
void InputRecorder::Console(long frame, const std::string& command) {
  Write(json{{"frame", frame}, {"console", command}}.dump());
}

void InputRecorder::Frame(const RecordedFrame& f) {
  // The screen first: the replay converts the pointer with the screen size in force when its line applies.
  if (!screen_ || screen_->x != f.screen.x || screen_->y != f.screen.y) {
    screen_ = f.screen;
    Write(json{{"frame", f.frame}, {"screen", Pair(f.screen)}}.dump());
  }
  // The flag forces a line on the first call, even for a released pointer at 0,0, which equals the
  // initial fields.
  if (!pointerWritten_ || pointer_.x != f.pointer.x || pointer_.y != f.pointer.y ||
      pointerHeld_ != f.pointerHeld) {
    pointerWritten_ = true;
    pointer_ = f.pointer;
    pointerHeld_ = f.pointerHeld;
    ScriptPoint p = engine::PixelsToTopLeft(f.pointer, f.screen, ScriptScreen);
    Write(json{{"frame", f.frame}, {"pointer", {p.x, p.y}}, {"down", f.pointerHeld}}.dump());
  }
  // Key changes are events, so they are written uncompared and in order; a press and release
  // within one frame both survive.
  if (f.keys)
    for (const auto& [key, held] : *f.keys)
      Write(json{{"frame", f.frame}, {"key", key}, {"down", held}}.dump());
  // The remembered stick starts centred, so no line appears until it first moves.
  if (stick_.x != f.stick.x || stick_.y != f.stick.y) {
    stick_ = f.stick;
    Write(json{{"frame", f.frame}, {"stick", Pair(f.stick)}}.dump());
  }
  out_.flush();
}

bool InputRecorder::End(long frame) {
  Write(json{{"frame", frame}, {"quit", true}}.dump());
  // Closing flushes what is still buffered, and the stream's fail state is sticky, so an earlier
  // failed write also makes this return false.
  out_.close();
  return !out_.fail();
}

}  // namespace app
