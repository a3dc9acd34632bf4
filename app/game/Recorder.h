// Writes a windowed session's input as a headless script, so the session can be replayed frame for frame.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/game/HostOptions.h"
#include "engine/core/Math.h"

namespace app {

/// What the host was handed for one frame, before the frame ran.
struct RecordedFrame {
  long frame = 0;
  engine::Vec2 screen{};
  engine::Vec2 pointer{};  // screen pixels, origin at the bottom left
  bool pointerHeld = false;
  engine::Vec2 stick{};
  const std::vector<std::pair<std::string, bool>>* keys = nullptr;
};

/// Owned by the host of a `--record` run. Writes only changes: the state a script line sets lasts until the
/// next one, just as the replay applies it. Each frame's lines are flushed, so a session that crashes still
/// leaves a replay of everything up to the crash.
class InputRecorder {
 public:
  /// Opens (truncates) the file; throws std::runtime_error naming it when it cannot be written.
  explicit InputRecorder(const std::string& path);
  /// The first line: the options that shape the run, and the saved progress it starts from.
  /// `settings`: the player's sound settings entry as stored, if any.
  void Session(const HostOptions& o, const std::optional<std::string>& saved,
               const std::optional<std::string>& settings);
  void Console(long frame, const std::string& command);
  void Frame(const RecordedFrame& f);
  /// The last line: the replay stops where the session did. Returns whether every line reached the file.
  bool End(long frame);

 private:
  void Write(const std::string& line);

  std::ofstream out_;
  std::optional<engine::Vec2> screen_;
  engine::Vec2 pointer_{};
  bool pointerHeld_ = false;
  bool pointerWritten_ = false;
  engine::Vec2 stick_{};
};

}  // namespace app
