/*
 * Turns each mesh that MeshBuilder produces on the CPU into a vertex array with its own vertex and
 * index buffers, and deletes those GL names again on release.
 */
#include "engine/render/GpuMeshes.h"

#include <cstdint>

#include "engine/render/VertexArray.h"

namespace engine {

void UploadMeshes(GpuMeshes& meshes) {
  for (int i = 0; i < MeshKindCount * MeshDetailCount; ++i) {
    // The flat index splits into kind and detail: with three details, i = 7 gives k = 2, d = 1.
    int k = i / MeshDetailCount, d = i % MeshDetailCount;
    MeshData data = MeshBuilder::Build(static_cast<MeshKind>(k), static_cast<MeshDetail>(d));
    GpuMesh& m = meshes[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)];
    CreateVertexArray(m.vao, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    SetFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    glGenBuffers(1, &m.ibo);
    // A vertex array records its index buffer binding, so m.vao must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  // Unbinding keeps later index buffer binds from changing the last mesh's vertex array.
  glBindVertexArray(0);
}

void ReleaseMeshes(GpuMeshes& meshes) {
  for (auto& perDetail : meshes)
    for (GpuMesh& m : perDetail) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
}

}  // namespace engine
