// The OpenGL entry points of the renderer (private to engine/render): OpenGL 3.3 core through libepoxy on the
// desktop, WebGL 2 (OpenGL ES 3.0) in the browser, from the same code and the same shader sources.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

/// A shader source as the context compiles it. The sources are written for GLSL 3.30 core; GLSL ES 3.00 takes
/// them as they are once the version line is its own and floats have a precision.
inline std::string ForContext(const char* source) {
#ifdef __EMSCRIPTEN__
  std::string text(source);
  const std::string desktop = "#version 330 core\n";
  if (text.compare(0, desktop.size(), desktop) == 0)
    text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
  return text;
#else
  return source;
#endif
}

}  // namespace engine::gl
