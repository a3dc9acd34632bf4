// The error of broken authored data: names the file and the JSON path of the bad value.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string jsonPath, const std::string& message)
      : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + message),
        file_(std::move(file)),
        path_(std::move(jsonPath)) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }

 private:
  std::string file_, path_;
};

}  // namespace engine
