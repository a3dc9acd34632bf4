/*
 * Owns the renderer's GL objects through Impl and fixes the order of a frame. Init builds a
 * complete Impl before storing it, so a null impl_ means not initialised, and the other methods
 * test for that or forward to its members. Draw clears the window, sets the state the passes share
 * and runs meshes, unlit shapes and UI in that order.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"

#include <stdexcept>

#include "engine/render/CameraProjection.h"
#include "engine/render/MeshPass.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiPass.h"
#include "engine/render/UnlitPass.h"

namespace engine {

// The frame's state and order live here; each pass, the meshes and the textures live in their own file.
struct Renderer::Impl {
  // Doubles as the flag that there may be GL objects to delete: null until Init sets it and again
  // after Release.
  Window* window = nullptr;
  std::unique_ptr<Font> font;
  MeshPass meshPass;
  UnlitPass unlitPass;
  UiPass uiPass;
  TextureStore textures;

  ~Impl() { Release(); }

  void Release() {
    if (!window) return;
    meshPass.Release();
    unlitPass.Release();
    uiPass.Release();
    textures.Release();
    window = nullptr;
  }
};

Renderer::Renderer() = default;
// Defined here because destroying the held Impl needs its complete type.
Renderer::~Renderer() = default;

bool Renderer::Initialized() const { return impl_ != nullptr; }

// If a step throws, the local Impl cleans up after itself and impl_ keeps its earlier value.
void Renderer::Init(Window& window, const RendererSettings& settings) {
  auto impl = std::make_unique<Impl>();
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL 2 or none at all
  // The version comes as ten times the major number plus the minor, so 3.3 is 33 and 21 is printed
  // as 2.1.
  if (epoxy_gl_version() < 33) {
    throw std::runtime_error("Renderer: OpenGL 3.3 is needed, the context offers " +
                             std::to_string(epoxy_gl_version() / 10) + "." +
                             std::to_string(epoxy_gl_version() % 10));
  }
#endif
  // Loaded while window is still null, so a failure here makes no GL delete calls.
  impl->font = Font::Load(settings.fontPath);
  impl->window = &window;  // from here on the destructor releases GL objects
  impl->meshPass.Build();
  impl->unlitPass.Build();
  impl->uiPass.Build();
  impl_ = std::move(impl);
}

void Renderer::Draw(const RenderList& list) {
  if (!impl_) throw std::logic_error("Renderer::Draw before Init");
  PixelSize size = impl_->window->DrawableSize();
  // A window without area has nothing to draw, and a zero height would break the aspect division
  // below.
  if (size.width <= 0 || size.height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.width, size.height);
  // glClear obeys the scissor test and the write masks, so all three are reset first; otherwise
  // settings left by earlier drawing could leave parts uncleared.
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
  // Meshes go first so that opaque ones have filled the depth buffer before the unlit pass runs;
  // the height in pixels drives their detail choice.
  impl_->meshPass.Draw(list, viewProjection, static_cast<float>(size.height));
  impl_->unlitPass.Draw(list, viewProjection);
  impl_->uiPass.Draw(list, size, impl_->textures, *impl_->font);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(0);
}

TextureId Renderer::LoadTexture(const std::string& path) {
  if (!impl_) throw std::logic_error("Renderer::LoadTexture before Init");
  return impl_->textures.Load(path);
}

TextureId Renderer::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!impl_) throw std::logic_error("Renderer::CreateTexture before Init");
  return impl_->textures.Create(width, height, rgba);
}

// Does nothing before Init instead of throwing, unlike creating a texture.
void Renderer::DestroyTexture(TextureId id) {
  if (impl_) impl_->textures.Destroy(id);
}

PixelSize Renderer::TextureSize(TextureId id) const { return impl_ ? impl_->textures.Size(id) : PixelSize{}; }

TextMetrics Renderer::MeasureText(const std::string& utf8, float pixelHeight) const {
  return GetFont().Measure(utf8, pixelHeight);
}

// The reference is valid as long as this Impl lives; another successful Init replaces the font.
Font& Renderer::GetFont() const {
  if (!impl_) throw std::logic_error("Renderer: font used before Init");
  return *impl_->font;
}

Image Renderer::ReadPixels() const {
  if (!impl_) throw std::logic_error("Renderer::ReadPixels before Init");
  // Uses the window's present size, which may differ from that of the last Draw after a resize.
  return ReadBackBuffer(impl_->window->DrawableSize());
}

void Renderer::Screenshot(const std::string& path) const { WritePng(ReadPixels(), path); }

// Blocks until the GPU has completed all commands issued so far; needs a current context.
void Renderer::Finish() const { glFinish(); }

std::string Renderer::Description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + " / " + str(GL_VERSION);
}

}  // namespace engine
