// Vertex arrays and their float attributes (inside engine/render: GL).
#pragma once

#include "engine/render/Gl.h"

#include <cstddef>

namespace engine {

/// Makes a vertex array and an array buffer and leaves both bound, ready for the buffer's attributes.
inline void CreateVertexArray(GLuint& vao, GLuint& vbo) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
}

/// Points attribute `index` of the bound vertex array at floats in the bound array buffer.
inline void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset,
                              GLuint divisor = 0) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, divisor);
}

}  // namespace engine
