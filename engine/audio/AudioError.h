// The one exception type of the audio layer: bad clip files, bad mixer descriptions, unusable devices.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown for bad audio data or an unusable device. `Source()` names the file (or the object, for a value set
/// in code) and `Detail()` says what is wrong with it; `what()` is "source: detail", ready to show to a
/// person.
class AudioError : public std::runtime_error {
 public:
  AudioError(std::string source, std::string detail)
      : std::runtime_error(source + ": " + detail), source_(std::move(source)), detail_(std::move(detail)) {}

  const std::string& Source() const { return source_; }
  const std::string& Detail() const { return detail_; }

 private:
  std::string source_;
  std::string detail_;
};

}  // namespace engine
