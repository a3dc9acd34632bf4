/*
 * Turns a frame's polylines and particles into triangles on the CPU and streams them to GL. Build
 * must run before Draw, and Release ends the cycle. Draw fills the shared scratch vectors through
 * RibbonBuilder, and DrawUnlitBatch uploads and draws whatever they hold at that moment.
 */
#include "engine/render/UnlitPass.h"

#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/VertexArray.h"

namespace engine {

void UnlitPass::Build() {
  unlitProgram = BuildShaderProgram(shaders::UnlitVertex, shaders::UnlitFragment, "unlit");
  unlitViewProjection = glGetUniformLocation(unlitProgram, "uViewProjection");
  CreateVertexArray(unlitVao, unlitVbo);
  SetFloatAttribute(0, 3, sizeof(UnlitVertex), offsetof(UnlitVertex, position));
  SetFloatAttribute(1, 2, sizeof(UnlitVertex), offsetof(UnlitVertex, shape));
  SetFloatAttribute(2, 4, sizeof(UnlitVertex), offsetof(UnlitVertex, color));
  glGenBuffers(1, &unlitIbo);
  // The bound vertex array records this binding, so it has to happen before the array is unbound
  // below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unlitIbo);
  glBindVertexArray(0);
}

void UnlitPass::Release() {
  glDeleteVertexArrays(1, &unlitVao);
  glDeleteBuffers(1, &unlitVbo);
  glDeleteBuffers(1, &unlitIbo);
  glDeleteProgram(unlitProgram);
}

void UnlitPass::Draw(const RenderList& list, const Mat4& viewProjection) {
  // Two batches: lines and particles placed in the world, then the lines meant to stay above it.
  for (bool onTop : {false, true}) {
    unlitVertices.clear();
    unlitIndices.clear();
    for (const Polyline& line : list.polylines)
      if (line.onTop == onTop)
        RibbonBuilder::AppendPolyline(line, list.camera.position, unlitVertices, unlitIndices);
    if (!onTop) {
      // The camera's axes in world space, shared by all particles of the frame so that each one
      // faces the view.
      Vec3 right = list.camera.rotation * Vec3::Right();
      Vec3 up = list.camera.rotation * Vec3::Up();
      for (const Particle& p : list.particles)
        RibbonBuilder::AppendParticle(p, right, up, unlitVertices, unlitIndices);
    }
    // Skips the upload and the state changes; the depth test has not been touched yet at this
    // point.
    if (unlitIndices.empty()) continue;
    if (onTop) glDisable(GL_DEPTH_TEST);
    DrawUnlitBatch(viewProjection);
    glEnable(GL_DEPTH_TEST);
  }
}

void UnlitPass::DrawUnlitBatch(const Mat4& viewProjection) {
  glUseProgram(unlitProgram);
  glUniformMatrix4fv(unlitViewProjection, 1, GL_FALSE, viewProjection.m.data());
  glBindVertexArray(unlitVao);
  glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
  // Respecifying the whole store lets the second batch replace the first without disturbing a draw
  // still in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitVertices.size() * sizeof(UnlitVertex)),
               unlitVertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unlitIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitIndices.size() * sizeof(std::uint32_t)),
               unlitIndices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Ribbons are still tested against depth but don't write it, so overlapping blended ones don't
  // cut each other out.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // ribbons may wind either way
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(unlitIndices.size()), GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
