// Draws a RenderList with OpenGL 3.3: lit instanced meshes, camera-facing ribbons and particles, then the UI
// on top. Holds GL objects only; what to draw comes in whole each frame, so the same list gives the same
// pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"

namespace engine {

/// The font every UiText uses. The default is the system's DejaVu Sans from fonts-dejavu-core.
struct RendererSettings {
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

/// Owned by the host next to the Window it draws into, and destroyed before it (it deletes GL objects, which
/// needs the window's context). All calls on the thread that owns the context.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Builds shaders, meshes and the font. Throws std::runtime_error when the context lacks OpenGL 3.3, a
  /// shader fails to build, or the font file cannot be read (the message names the file).
  void Init(Window& window, const RendererSettings& settings = {});
  bool Initialized() const;

  /// Draws one frame into the back buffer (the caller swaps). Viewport and UI pixels follow the window's
  /// current drawable size.
  void Draw(const RenderList& list);

  /// Loads a PNG (or any format stb_image reads) as an RGBA texture. Throws naming the file on failure.
  TextureId LoadTexture(const std::string& path);
  /// A texture from `width` x `height` RGBA8 pixels, rows from the top. Throws when the data is the wrong
  /// size.
  TextureId CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba);
  /// Frees a texture; unknown ids and 0 are ignored. Quads still naming it draw as plain colour.
  void DestroyTexture(TextureId id);
  /// Width and height of a texture, or 0x0 for an unknown id.
  PixelSize TextureSize(TextureId id) const;

  /// Size of text in the renderer's font (see Font::Measure).
  TextMetrics MeasureText(const std::string& utf8, float pixelHeight) const;
  Font& GetFont() const;

  /// The back buffer as drawn so far this frame (call after Draw, before swapping).
  Image ReadPixels() const;
  /// Writes ReadPixels() to a PNG file. Throws naming the file when it cannot be written.
  void Screenshot(const std::string& path) const;
  /// Blocks until the GPU has finished every command so far (benchmarks).
  void Finish() const;
  /// "renderer name / GL version" as the driver reports them.
  std::string Description() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
