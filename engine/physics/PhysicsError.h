// The error raised for bad physics data: a wrong value in a description or a broken layer matrix file.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown by PhysicsWorld and LayerMatrix for invalid input; the message names the source (file or
/// description) and the field. The world is left as it was before the call.
class PhysicsError : public std::runtime_error {
 public:
  explicit PhysicsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
