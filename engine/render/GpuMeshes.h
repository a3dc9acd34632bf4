// The built-in meshes on the GPU: every kind at every detail, uploaded once (inside engine/render: GL).
#pragma once

#include "engine/render/Gl.h"

#include <array>

#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderList.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

/// [kind][detail]; each vertex array reads position (attribute 0) and normal (1) from its own buffer.
using GpuMeshes = std::array<std::array<GpuMesh, MeshDetailCount>, MeshKindCount>;

/// Builds every mesh with MeshBuilder and uploads it.
void UploadMeshes(GpuMeshes& meshes);
/// Deletes what UploadMeshes made; names never made (0) are ignored.
void ReleaseMeshes(GpuMeshes& meshes);

}  // namespace engine
