// Builds the renderer's GL programs from their GLSL sources (inside engine/render: GL).
#pragma once

#include "engine/render/Gl.h"

namespace engine {

/// Compiles both stages and links them. Throws std::runtime_error with the driver's log, naming `label` and
/// the stage that failed.
GLuint BuildShaderProgram(const char* vertex, const char* fragment, const char* label);

}  // namespace engine
