// Runs an executable under test through the shell with its output kept, and tells a machine that has
// no window or OpenGL context (whose windowed runs are skipped) from a real failure.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ScratchDir.h"

/// Runs `command` with stdout and stderr written to `log`; returns the exit code (-1 if it did not exit) and
/// puts the output in `output`.
inline int RunCommand(const std::string& command, const std::filesystem::path& log, std::string& output) {
  int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
  output = ReadFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// True when a run failed only because no window or GL context could be made.
inline bool NoGlContext(int code, const std::string& output) {
  return code == 1 &&
         (output.find("Window:") != std::string::npos || output.find("OpenGL") != std::string::npos);
}
