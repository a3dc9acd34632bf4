// The last draw pass: the UI's quads and text in screen pixels, over everything, in list order (inside
// engine/render: GL).
#pragma once

#include <map>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderList.h"
#include "engine/render/TextureStore.h"

namespace engine {

struct UiVertex {
  float x, y, u, v;
  float r, g, b, a;
};

struct UiPass {
  GLuint uiProgram = 0;
  GLint uiScreenSize = -1, uiTexture = -1;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTexture = 0;             // what untextured quads and unknown textures draw with
  std::map<int, GLuint> fontTextures;  // atlas pixel size -> texture

  // Scratch buffers kept between frames so a steady scene allocates nothing.
  std::vector<UiVertex> uiVertices;
  std::vector<GlyphQuad> glyphs;

  /// Makes the program, the streamed vertex buffer and the white texture; throws as BuildShaderProgram does.
  void Build();
  /// Deletes what Build made (names never made are ignored); the context must be current.
  void Release();
  /// Draws list.ui over the frame; quads name their pictures in `textures`, text is laid out in `font`.
  void Draw(const RenderList& list, PixelSize size, const TextureStore& textures, Font& font);

 private:
  GLuint FontTexture(Font& font, int atlasSize);
  void AddQuad(const UiQuad& q, Color c);
};

}  // namespace engine
