// The run's event log: one JSON object per line, each with frame, game time and type.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Time;

/// Game code reports what happened; the host decides where the lines go (a file, stdout, a test).
/// With no sink attached, Emit costs nothing but the check.
class EventLog {
 public:
  using Line = nlohmann::ordered_json;
  using Sink = std::function<void(const Line&)>;

  explicit EventLog(const Time& time) : time_(time) {}
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  bool Enabled() const { return !sinks_.empty(); }
  /// Writes {"frame":F,"t":T,"type":type, ...fields}.
  void Emit(std::string_view type, const Line& fields = Line::object()) const;

 private:
  const Time& time_;
  std::vector<Sink> sinks_;
};

}  // namespace engine
