// The first draw pass: lit meshes, opaque ones instanced by kind and detail, then blended ones far to near
// (inside engine/render: GL).
#pragma once

#include "engine/render/Gl.h"

#include <cstdint>
#include <vector>

#include "engine/render/GpuMeshes.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderList.h"

namespace engine {

// Per-instance attributes as the mesh vertex shader reads them.
struct InstanceData {
  float position[3];
  float rotation[4];
  float scale[3];
  float color[4];
  float grid;
};

struct MeshPass {
  GLuint meshProgram = 0;
  GLint meshViewProjection = -1, meshLightDirection = -1, meshLightColor = -1, meshAmbientSky = -1,
        meshAmbientGround = -1, meshCameraPosition = -1;
  GpuMeshes meshes;
  GLuint instanceVbo = 0;

  // Scratch buffers kept between frames so a steady scene allocates nothing.
  std::vector<InstanceData> instances;
  std::vector<std::uint8_t> details;  // per list.meshes entry
  std::vector<const MeshInstance*> transparent;

  /// Makes the program, the instance buffer and the meshes; throws as BuildShaderProgram does.
  void Build();
  /// Deletes what Build made (names never made are ignored); the context must be current.
  void Release();
  /// Draws list.meshes; the caller has set the frame's depth, cull and blend functions.
  void Draw(const RenderList& list, const Mat4& viewProjection, float screenHeight);

 private:
  // Detail level of each mesh from its rough diameter on screen.
  void ChooseDetails(const RenderList& list, float screenHeight);
};

}  // namespace engine
