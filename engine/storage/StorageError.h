// The one error a store raises: the file could not be opened, read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown by a store when its backing file fails; the message starts with the file's path.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The file is sound but cannot be used as asked: another process holds its lock past the wait, the file
/// or its folder cannot be written, or the disk refuses writes (full, or failing to write). Unlike damage, it
/// may pass, or be worked around by reading only.
class StoreUnavailable : public StorageError {
 public:
  using StorageError::StorageError;
};

}  // namespace engine
