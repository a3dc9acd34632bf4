#include "engine/render/Renderer.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/render/CameraProjection.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RibbonBuilder.h"
#include "engine/render/Shaders.h"

namespace engine {
namespace {

// Per-instance attributes as the mesh vertex shader reads them.
struct InstanceData {
  float position[3];
  float rotation[4];
  float scale[3];
  float color[4];
  float grid;
};

struct UiVertex {
  float x, y, u, v;
  float r, g, b, a;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

struct Texture {
  GLuint name = 0;
  int width = 0, height = 0;
};

GLuint Compile(GLenum type, const char* source, const char* label) {
  GLuint shader = glCreateShader(type);
  const std::string text = gl::ForContext(source);
  const char* sources[] = {text.c_str()};
  glShaderSource(shader, 1, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("Renderer: the ") + label + " shader does not compile: " + log);
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment, const char* label) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("Renderer: the ") + label + " program does not link: " + log);
  }
  return program;
}

void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset, GLuint divisor = 0) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, divisor);
}

InstanceData ToInstance(const MeshInstance& m) {
  Quat q = m.rotation.Normalized();
  return {{m.position.x, m.position.y, m.position.z},
          {q.x, q.y, q.z, q.w},
          {m.scale.x, m.scale.y, m.scale.z},
          {m.color.r, m.color.g, m.color.b, m.color.a},
          m.grid};
}

}  // namespace

struct Renderer::Impl {
  Window* window = nullptr;
  std::unique_ptr<Font> font;

  GLuint meshProgram = 0, unlitProgram = 0, uiProgram = 0;
  GLint meshViewProjection = -1, meshLightDirection = -1, meshLightColor = -1, meshAmbientSky = -1,
        meshAmbientGround = -1, meshCameraPosition = -1;
  GLint unlitViewProjection = -1;
  GLint uiScreenSize = -1, uiTexture = -1;

  std::array<std::array<GpuMesh, MeshDetailCount>, MeshKindCount> meshes;  // [kind][detail]
  GLuint instanceVbo = 0;
  GLuint unlitVao = 0, unlitVbo = 0, unlitIbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTexture = 0;

  std::unordered_map<TextureId, Texture> textures;
  TextureId nextTexture = 1;
  std::map<int, GLuint> fontTextures;  // atlas pixel size -> texture

  // Scratch buffers kept between frames so a steady scene allocates nothing.
  std::vector<InstanceData> instances;
  std::vector<std::uint8_t> details;  // per list.meshes entry
  std::vector<const MeshInstance*> transparent;
  std::vector<UnlitVertex> unlitVertices;
  std::vector<std::uint32_t> unlitIndices;
  std::vector<UiVertex> uiVertices;
  std::vector<GlyphQuad> glyphs;

  ~Impl() { Release(); }

  void Release() {
    if (!window) return;
    for (auto& perDetail : meshes)
      for (GpuMesh& m : perDetail) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
      }
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &unlitVao);
    glDeleteBuffers(1, &unlitVbo);
    glDeleteBuffers(1, &unlitIbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteTextures(1, &whiteTexture);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    for (auto& [size, name] : fontTextures) glDeleteTextures(1, &name);
    glDeleteProgram(meshProgram);
    glDeleteProgram(unlitProgram);
    glDeleteProgram(uiProgram);
    window = nullptr;
  }

  void BuildMeshes() {
    glGenBuffers(1, &instanceVbo);
    for (int i = 0; i < MeshKindCount * MeshDetailCount; ++i) {
      int k = i / MeshDetailCount, d = i % MeshDetailCount;
      MeshData data = MeshBuilder::Build(static_cast<MeshKind>(k), static_cast<MeshDetail>(d));
      GpuMesh& m = meshes[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)];
      glGenVertexArrays(1, &m.vao);
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
      SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
      SetFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
      glGenBuffers(1, &m.ibo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                   GL_STATIC_DRAW);
      m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);
  }

  void BuildDynamicBuffers() {
    glGenVertexArrays(1, &unlitVao);
    glBindVertexArray(unlitVao);
    glGenBuffers(1, &unlitVbo);
    glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
    SetFloatAttribute(0, 3, sizeof(UnlitVertex), offsetof(UnlitVertex, position));
    SetFloatAttribute(1, 2, sizeof(UnlitVertex), offsetof(UnlitVertex, shape));
    SetFloatAttribute(2, 4, sizeof(UnlitVertex), offsetof(UnlitVertex, color));
    glGenBuffers(1, &unlitIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unlitIbo);

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    SetFloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, x));
    SetFloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, u));
    SetFloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, r));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  void BuildPrograms() {
    meshProgram = Link(shaders::MeshVertex, shaders::MeshFragment, "mesh");
    meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
    meshLightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
    meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
    meshAmbientSky = glGetUniformLocation(meshProgram, "uAmbientSky");
    meshAmbientGround = glGetUniformLocation(meshProgram, "uAmbientGround");
    meshCameraPosition = glGetUniformLocation(meshProgram, "uCameraPosition");
    unlitProgram = Link(shaders::UnlitVertex, shaders::UnlitFragment, "unlit");
    unlitViewProjection = glGetUniformLocation(unlitProgram, "uViewProjection");
    uiProgram = Link(shaders::UiVertex, shaders::UiFragment, "ui");
    uiScreenSize = glGetUniformLocation(uiProgram, "uScreenSize");
    uiTexture = glGetUniformLocation(uiProgram, "uTexture");
  }

  GLuint FontTexture(int atlasSize) {
    auto it = fontTextures.find(atlasSize);
    if (it != fontTextures.end()) return it->second;
    const FontAtlas& atlas = font->Atlas(atlasSize);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage becomes alpha over white, so text shares the tinted-texture path of images.
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzle: white and coverage go up as luminance and alpha.
    std::vector<unsigned char> whiteAlpha(atlas.coverage.size() * 2, 255);
    for (std::size_t i = 0; i < atlas.coverage.size(); ++i) whiteAlpha[2 * i + 1] = atlas.coverage[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlas.width, atlas.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, whiteAlpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    font->ReleaseCoverage(atlasSize);  // the texture holds it now
    fontTextures.emplace(atlasSize, name);
    return name;
  }

  // Detail level of each mesh from its rough diameter on screen.
  void ChooseDetails(const RenderList& list, float screenHeight) {
    const CameraView& cam = list.camera;
    Vec3 forward = cam.rotation * Vec3::Forward();
    float focal = screenHeight * 0.5f / std::tan(cam.fovY * Deg2Rad * 0.5f);
    details.resize(list.meshes.size());
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
      const MeshInstance& m = list.meshes[i];
      float extent = std::max({std::fabs(m.scale.x), std::fabs(m.scale.y), std::fabs(m.scale.z)});
      if (m.kind == MeshKind::Capsule) extent *= 2.0f;
      float depth = Dot(m.position - cam.position, forward) - extent * 0.5f;
      float diameter = depth > cam.nearPlane ? extent * focal / depth : 1e9f;
      details[i] = static_cast<std::uint8_t>(MeshBuilder::DetailFor(diameter));
    }
  }

  void DrawMeshes(const RenderList& list, const Mat4& viewProjection, float screenHeight) {
    if (list.meshes.empty()) return;
    ChooseDetails(list, screenHeight);
    instances.clear();
    transparent.clear();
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
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const MeshInstance* a, const MeshInstance* b) {
                       return (a->position - eye).SqrLength() > (b->position - eye).SqrLength();
                     });
    std::size_t firstTransparent = instances.size();
    for (const MeshInstance* m : transparent) instances.push_back(ToInstance(*m));

    glUseProgram(meshProgram);
    glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, viewProjection.m.data());
    Vec3 light = list.lightDirection.Normalized();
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
      glDepthMask(GL_FALSE);
      auto detailOf = [&](const MeshInstance* m) {
        return details[static_cast<std::size_t>(m - list.meshes.data())];
      };
      std::size_t i = 0;
      while (i < transparent.size()) {
        std::size_t j = i;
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

  void DrawUnlit(const RenderList& list, const Mat4& viewProjection) {
    // Two batches: lines and particles placed in the world, then the lines meant to stay above it.
    for (bool onTop : {false, true}) {
      unlitVertices.clear();
      unlitIndices.clear();
      for (const Polyline& line : list.polylines)
        if (line.onTop == onTop)
          RibbonBuilder::AppendPolyline(line, list.camera.position, unlitVertices, unlitIndices);
      if (!onTop) {
        Vec3 right = list.camera.rotation * Vec3::Right();
        Vec3 up = list.camera.rotation * Vec3::Up();
        for (const Particle& p : list.particles)
          RibbonBuilder::AppendParticle(p, right, up, unlitVertices, unlitIndices);
      }
      if (unlitIndices.empty()) continue;
      if (onTop) glDisable(GL_DEPTH_TEST);
      DrawUnlitBatch(viewProjection);
      glEnable(GL_DEPTH_TEST);
    }
  }

  void DrawUnlitBatch(const Mat4& viewProjection) {
    glUseProgram(unlitProgram);
    glUniformMatrix4fv(unlitViewProjection, 1, GL_FALSE, viewProjection.m.data());
    glBindVertexArray(unlitVao);
    glBindBuffer(GL_ARRAY_BUFFER, unlitVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitVertices.size() * sizeof(UnlitVertex)),
                 unlitVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, unlitIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(unlitIndices.size() * sizeof(std::uint32_t)), unlitIndices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // ribbons may wind either way
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(unlitIndices.size()), GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  void AddQuad(const UiQuad& q, Color c) {
    float px = q.x + q.pivot.x * q.w, py = q.y + q.pivot.y * q.h;
    float a = q.rotationDeg * Deg2Rad;
    float cs = std::cos(a), sn = std::sin(a);
    auto corner = [&](float cx, float cy, float u, float v) {
      float dx = cx - px, dy = cy - py;
      UiVertex vert{px + dx * cs - dy * sn, py + dx * sn + dy * cs, u, v, c.r, c.g, c.b, c.a};
      if (q.rotationDeg == 0.0f) vert.x = cx, vert.y = cy;  // exact pixel edges for unrotated quads
      return vert;
    };
    // Texture rows run from the image's top, so the top edge takes uvMin.y.
    UiVertex bl = corner(q.x, q.y, q.uvMin.x, q.uvMax.y);
    UiVertex br = corner(q.x + q.w, q.y, q.uvMax.x, q.uvMax.y);
    UiVertex tr = corner(q.x + q.w, q.y + q.h, q.uvMax.x, q.uvMin.y);
    UiVertex tl = corner(q.x, q.y + q.h, q.uvMin.x, q.uvMin.y);
    uiVertices.insert(uiVertices.end(), {bl, br, tr, bl, tr, tl});
  }

  void DrawUi(const RenderList& list, PixelSize size) {
    if (list.ui.empty()) return;
    glUseProgram(uiProgram);
    glUniform2f(uiScreenSize, static_cast<float>(size.width), static_cast<float>(size.height));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // Consecutive elements on the same texture go out in one draw; order between them is kept.
    uiVertices.clear();
    GLuint batchTexture = 0;
    auto flush = [&]() {
      if (uiVertices.empty()) return;
      glBindTexture(GL_TEXTURE_2D, batchTexture);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                   uiVertices.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices.size()));
      uiVertices.clear();
    };
    auto use = [&](GLuint texture) {
      if (texture != batchTexture) flush();
      batchTexture = texture;
    };
    for (const UiElement& element : list.ui) {
      if (const UiQuad* q = std::get_if<UiQuad>(&element)) {
        if (q->w == 0.0f || q->h == 0.0f || q->color.a <= 0.0f) continue;
        auto t = textures.find(q->texture);
        use(q->texture != 0 && t != textures.end() ? t->second.name : whiteTexture);
        AddQuad(*q, q->color);
      } else {
        const UiText& text = std::get<UiText>(element);
        if (text.text.empty() || text.color.a <= 0.0f || text.pixelHeight <= 0.0f) continue;
        use(FontTexture(Font::AtlasSizeFor(text.pixelHeight)));
        glyphs.clear();
        font->Layout(text, glyphs);
        for (const GlyphQuad& g : glyphs) {
          const Color& c = text.color;
          UiVertex bl{g.x0, g.y0, g.u0, g.v1, c.r, c.g, c.b, c.a};
          UiVertex br{g.x1, g.y0, g.u1, g.v1, c.r, c.g, c.b, c.a};
          UiVertex tr{g.x1, g.y1, g.u1, g.v0, c.r, c.g, c.b, c.a};
          UiVertex tl{g.x0, g.y1, g.u0, g.v0, c.r, c.g, c.b, c.a};
          uiVertices.insert(uiVertices.end(), {bl, br, tr, bl, tr, tl});
        }
      }
    }
    flush();
    glBindVertexArray(0);
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Initialized() const { return _impl != nullptr; }

void Renderer::Init(Window& window, const RendererSettings& settings) {
  auto impl = std::make_unique<Impl>();
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL 2 or none at all
  if (epoxy_gl_version() < 33) {
    throw std::runtime_error("Renderer: OpenGL 3.3 is needed, the context offers " +
                             std::to_string(epoxy_gl_version() / 10) + "." +
                             std::to_string(epoxy_gl_version() % 10));
  }
#endif
  impl->font = Font::Load(settings.fontPath);
  impl->window = &window;  // from here on the destructor releases GL objects
  impl->BuildPrograms();
  impl->BuildMeshes();
  impl->BuildDynamicBuffers();
  _impl = std::move(impl);
}

void Renderer::Draw(const RenderList& list) {
  if (!_impl) throw std::logic_error("Renderer::Draw before Init");
  PixelSize size = _impl->window->DrawableSize();
  if (size.width <= 0 || size.height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.width, size.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The window's alpha stays opaque whatever is blended over it, so screenshots look like the screen.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBlendEquation(GL_FUNC_ADD);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in the left-handed world; the view's z flip mirrors that on screen.
  glFrontFace(GL_CW);

  float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
  Mat4 viewProjection = ViewProjection(list.camera, aspect);
  _impl->DrawMeshes(list, viewProjection, static_cast<float>(size.height));
  _impl->DrawUnlit(list, viewProjection);
  _impl->DrawUi(list, size);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(0);
}

TextureId Renderer::LoadTexture(const std::string& path) {
  if (!_impl) throw std::logic_error("Renderer::LoadTexture before Init");
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    throw std::runtime_error("Renderer: cannot load texture '" + path +
                             "': " + (reason ? reason : "unknown error"));
  }
  std::vector<std::uint8_t> rgba(pixels,
                                 pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return CreateTexture(w, h, rgba);
}

TextureId Renderer::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!_impl) throw std::logic_error("Renderer::CreateTexture before Init");
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::runtime_error("Renderer: CreateTexture got " + std::to_string(rgba.size()) + " bytes for " +
                             std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
  }
  Texture t{0, width, height};
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TextureId id = _impl->nextTexture++;
  _impl->textures.emplace(id, t);
  return id;
}

void Renderer::DestroyTexture(TextureId id) {
  if (!_impl) return;
  auto it = _impl->textures.find(id);
  if (it == _impl->textures.end()) return;
  glDeleteTextures(1, &it->second.name);
  _impl->textures.erase(it);
}

PixelSize Renderer::TextureSize(TextureId id) const {
  if (!_impl) return {};
  auto it = _impl->textures.find(id);
  return it == _impl->textures.end() ? PixelSize{} : PixelSize{it->second.width, it->second.height};
}

TextMetrics Renderer::MeasureText(const std::string& utf8, float pixelHeight) const {
  return GetFont().Measure(utf8, pixelHeight);
}

Font& Renderer::GetFont() const {
  if (!_impl) throw std::logic_error("Renderer: font used before Init");
  return *_impl->font;
}

Image Renderer::ReadPixels() const {
  if (!_impl) throw std::logic_error("Renderer::ReadPixels before Init");
  PixelSize size = _impl->window->DrawableSize();
  Image image;
  image.width = size.width;
  image.height = size.height;
  std::size_t row = static_cast<std::size_t>(size.width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(size.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Read where we draw: the back buffer normally, the only buffer on single-buffered surfaces.
  GLint drawBuffer = GL_BACK;
#ifndef __EMSCRIPTEN__  // WebGL reads the default framebuffer's back buffer only
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
#endif
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // GL's rows start at the bottom; images start at the top.
  image.rgba.resize(raw.size());
  for (int y = 0; y < size.height; ++y) {
    std::copy_n(raw.data() + static_cast<std::size_t>(size.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void Renderer::Screenshot(const std::string& path) const { WritePng(ReadPixels(), path); }

void Renderer::Finish() const { glFinish(); }

std::string Renderer::Description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace engine
