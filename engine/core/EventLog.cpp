#include "engine/core/EventLog.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void EventLog::Emit(std::string_view type, const Line& fields) const {
  if (sinks_.empty()) return;
  Line line;
  line["frame"] = time_.frame;
  // Microsecond rounding keeps logs readable and identical across runs.
  line["t"] = std::round(time_.gameTime * 1e6) / 1e6;
  line["type"] = type;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  for (const auto& sink : sinks_) sink(line);
}

}  // namespace engine
