/*
 * Turns two GLSL sources into a linked GL program, or throws with the driver's log.
 * BuildShaderProgram sends each stage through Compile, links the results and returns the program's
 * name, which the caller must delete. Check serves shaders and programs alike because the matching
 * GL query, log and delete functions are passed in. A GL context must be current throughout.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// When `object` (a shader or a program) failed its `status`, reads the driver's log, lets the object go and
// throws naming the program and the stage.
template <class GetParameter, class GetLog, class Delete>
void Check(GLuint object, GLenum status, GetParameter getParameter, GetLog getLog, Delete destroy,
           const char* label, const char* what) {
  GLint ok = 0;
  getParameter(object, status, &ok);
  if (ok) return;
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  destroy(object);
  throw std::runtime_error(std::string("Renderer: the ") + label + what + log);
}

GLuint Compile(GLenum type, const char* source, const char* label) {
  GLuint shader = glCreateShader(type);
  // Kept in a named string because `sources` points into it until glShaderSource has copied the
  // text.
  const std::string text = gl::ForContext(source);
  const char* sources[] = {text.c_str()};
  glShaderSource(shader, 1, sources, nullptr);
  glCompileShader(shader);
  Check(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, label,
        " shader does not compile: ");
  return shader;
}

}  // namespace

GLuint BuildShaderProgram(const char* vertex, const char* fragment, const char* label) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  Check(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, label,
        " program does not link: ");
  return program;
}

}  // namespace engine
