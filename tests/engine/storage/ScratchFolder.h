// A fresh folder per test, removed afterwards, so tests never see each other's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

// Creates an empty directory named after the running test, the process id and a counter, and
// deletes it with the object; copying is disabled because two owners would delete one folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info ? info->name() : "scratch") + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++);
    // Names of typed and parameterised tests contain slashes, which would otherwise create nested
    // folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    _path = std::filesystem::path(::testing::TempDir()) / "inkderby-tests" / name;
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~ScratchFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};
