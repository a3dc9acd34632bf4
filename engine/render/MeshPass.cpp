/*
 * Turns a frame's mesh list into instanced draw calls. Draw gives each mesh a detail level, packs
 * those with alpha above 0 into one array, opaque groups first and sorted blended meshes after,
 * and uploads it once. It then draws runs, slices of that array that share a kind and a detail.
 * Build must come before Draw, with the same GL context current.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/VertexArray.h"

namespace engine {
namespace {

InstanceData ToInstance(const MeshInstance& m) {
  Quat q = m.rotation.Normalized();
  return {{m.position.x, m.position.y, m.position.z},
          {q.x, q.y, q.z, q.w},
          {m.scale.x, m.scale.y, m.scale.z},
          {m.color.r, m.color.g, m.color.b, m.color.a},
          m.grid};
}

}  // namespace

void MeshPass::Build() {
  meshProgram = BuildShaderProgram(shaders::MeshVertex, shaders::MeshFragment, "mesh");
  meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
  meshLightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
  meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
  meshAmbientSky = glGetUniformLocation(meshProgram, "uAmbientSky");
  meshAmbientGround = glGetUniformLocation(meshProgram, "uAmbientGround");
  meshCameraPosition = glGetUniformLocation(meshProgram, "uCameraPosition");
  glGenBuffers(1, &instanceVbo);
  UploadMeshes(meshes);
}

// The program and buffer names are not reset to 0 here, so call this once per Build;
// Renderer::Impl ensures that by clearing its window pointer.
void MeshPass::Release() {
  ReleaseMeshes(meshes);
  glDeleteBuffers(1, &instanceVbo);
  glDeleteProgram(meshProgram);
}

void MeshPass::ChooseDetails(const RenderList& list, float screenHeight) {
  const CameraView& cam = list.camera;
  Vec3 forward = cam.rotation * Vec3::Forward();
  // Pixels covered by one world unit at depth 1: a 720 pixel high screen with a 60 degree field
  // gives 360 / tan(30°), about 624.
  float focal = screenHeight * 0.5f / std::tan(cam.fovY * Deg2Rad * 0.5f);
  details.resize(list.meshes.size());
  for (std::size_t i = 0; i < list.meshes.size(); ++i) {
    const MeshInstance& m = list.meshes[i];
    // A mirrored mesh has a negative scale, so sizes are compared without their sign.
    float extent = std::max({std::fabs(m.scale.x), std::fabs(m.scale.y), std::fabs(m.scale.z)});
    if (m.kind == MeshKind::Capsule) extent *= 2.0f;
    // Depth is measured to the near side, which errs towards more detail. With the focal length of
    // 624, a unit sphere 10 units ahead has depth 9.5 and spans about 66 pixels, so it gets
    // Medium.
    float depth = Dot(m.position - cam.position, forward) - extent * 0.5f;
    // Meshes touching the near plane or behind the camera would divide by a tiny or negative
    // depth; the huge diameter gives them High instead.
    float diameter = depth > cam.nearPlane ? extent * focal / depth : 1e9f;
    details[i] = static_cast<std::uint8_t>(MeshBuilder::DetailFor(diameter));
  }
}

void MeshPass::Draw(const RenderList& list, const Mat4& viewProjection, float screenHeight) {
  // Returning here leaves the GL state untouched, so a later pass cannot count on the blend or
  // depth mask settings made below.
  if (list.meshes.empty()) return;
  ChooseDetails(list, screenHeight);
  instances.clear();
  transparent.clear();
  // This test and the one for opaque meshes share the 0.999 limit and must change together, or a
  // mesh is drawn twice or lost. Alpha 0 or below passes neither, so such a mesh is skipped.
  for (const MeshInstance& m : list.meshes)
    if (m.color.a < 0.999f && m.color.a > 0.0f) transparent.push_back(&m);
  // Opaque instances grouped by kind and detail: one instanced draw per group.
  struct Run {
    MeshKind kind;
    std::uint8_t detail;
    std::size_t first, count;
  };
  std::vector<Run> runs;
  for (int k = 0; k < MeshKindCount; ++k)
    for (std::uint8_t d = 0; d < MeshDetailCount; ++d) {
      Run run{static_cast<MeshKind>(k), d, instances.size(), 0};
      for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshInstance& m = list.meshes[i];
        if (static_cast<int>(m.kind) == k && details[i] == d && m.color.a >= 0.999f)
          instances.push_back(ToInstance(m));
      }
      run.count = instances.size() - run.first;
      if (run.count) runs.push_back(run);
    }
  // Blended meshes go far to near so nearer ones cover farther ones; ties keep list order.
  Vec3 eye = list.camera.position;
  // Distances are taken to mesh centres and left squared, which gives the same order without a
  // square root.
  std::stable_sort(transparent.begin(), transparent.end(), [&](const MeshInstance* a, const MeshInstance* b) {
    return (a->position - eye).SqrLength() > (b->position - eye).SqrLength();
  });
  std::size_t firstTransparent = instances.size();
  for (const MeshInstance* m : transparent) instances.push_back(ToInstance(*m));

  glUseProgram(meshProgram);
  glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.m.data());
  Vec3 light = list.lightDirection.Normalized();
  // A unit vector has squared length 1, so a value under 0.5 means there was no usable direction;
  // the light then shines straight down.
  if (light.SqrLength() < 0.5f) light = {0, -1, 0};
  glUniform3f(meshLightDirection, light.x, light.y, light.z);
  glUniform3f(meshLightColor, list.lightColor.r, list.lightColor.g, list.lightColor.b);
  glUniform3f(meshAmbientSky, list.ambientSky.r, list.ambientSky.g, list.ambientSky.b);
  glUniform3f(meshAmbientGround, list.ambientGround.r, list.ambientGround.g, list.ambientGround.b);
  glUniform3f(meshCameraPosition, list.camera.position.x, list.camera.position.y, list.camera.position.z);

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
               instances.data(), GL_STREAM_DRAW);
  auto drawRun = [&](const Run& run) {
    const GpuMesh& mesh = meshes[static_cast<std::size_t>(run.kind)][run.detail];
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // GL 3.3 has no base instance, so the instance attributes are pointed at this run's slice.
    std::size_t base = run.first * sizeof(InstanceData);
    // Attribute pointers take the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
    // instanceVbo must be bound by now. An instance is 15 floats or 60 bytes, so a run starting at
    // instance 10 has base 600.
    SetFloatAttribute(2, 3, sizeof(InstanceData), base + offsetof(InstanceData, position), 1);
    SetFloatAttribute(3, 4, sizeof(InstanceData), base + offsetof(InstanceData, rotation), 1);
    SetFloatAttribute(4, 3, sizeof(InstanceData), base + offsetof(InstanceData, scale), 1);
    SetFloatAttribute(5, 4, sizeof(InstanceData), base + offsetof(InstanceData, color), 1);
    SetFloatAttribute(6, 1, sizeof(InstanceData), base + offsetof(InstanceData, grid), 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(run.count));
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Run& run : runs) drawRun(run);

  if (!transparent.empty()) {
    glEnable(GL_BLEND);
    // The depth test still hides blended meshes behind opaque ones, but without depth writes they
    // cannot cut holes in each other.
    glDepthMask(GL_FALSE);
    auto detailOf = [&](const MeshInstance* m) {
      // The pointers in transparent point into list.meshes, so subtracting its start recovers the
      // index into details. Pointers to copies would break this.
      return details[static_cast<std::size_t>(m - list.meshes.data())];
    };
    std::size_t i = 0;
    while (i < transparent.size()) {
      std::size_t j = i;
      // Merging just neighbours keeps the far to near order: sphere, sphere, box, sphere of equal
      // detail becomes three draws of 2, 1 and 1 instances.
      while (j < transparent.size() && transparent[j]->kind == transparent[i]->kind &&
             detailOf(transparent[j]) == detailOf(transparent[i]))
        ++j;
      drawRun({transparent[i]->kind, detailOf(transparent[i]), firstTransparent + i, j - i});
      i = j;
    }
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

}  // namespace engine
