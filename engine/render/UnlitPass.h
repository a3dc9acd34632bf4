// The second draw pass: camera-facing ribbons of lines and particles, unlit and blended, then the lines meant
// to stay above the world (inside engine/render: GL).
#pragma once

#include "engine/render/Gl.h"

#include <cstdint>
#include <vector>

#include "engine/render/Mat4.h"
#include "engine/render/RenderList.h"
#include "engine/render/RibbonBuilder.h"

namespace engine {

struct UnlitPass {
  GLuint unlitProgram = 0;
  GLint unlitViewProjection = -1;
  GLuint unlitVao = 0, unlitVbo = 0, unlitIbo = 0;

  // Scratch buffers kept between frames so a steady scene allocates nothing.
  std::vector<UnlitVertex> unlitVertices;
  std::vector<std::uint32_t> unlitIndices;

  /// Makes the program and the streamed vertex and index buffers; throws as BuildShaderProgram does.
  void Build();
  /// Deletes what Build made (names never made are ignored); the context must be current.
  void Release();
  /// Draws list.polylines and list.particles over the meshes.
  void Draw(const RenderList& list, const Mat4& viewProjection);

 private:
  void DrawUnlitBatch(const Mat4& viewProjection);
};

}  // namespace engine
