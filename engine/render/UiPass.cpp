/*
 * Draws the UI list as textured, tinted triangles in screen pixels. Build must run before Draw,
 * which walks the elements in order and gathers vertices in uiVertices until the texture changes,
 * then uploads and draws that batch. Quads find their picture in the TextureStore or fall back to
 * the white texel; text uses an atlas texture that FontTexture makes on first need and keeps until
 * Release.
 */
#include "engine/render/UiPass.h"

#include <cmath>
#include <variant>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/VertexArray.h"

namespace engine {

void UiPass::Build() {
  uiProgram = BuildShaderProgram(shaders::UiVertex, shaders::UiFragment, "ui");
  uiScreenSize = glGetUniformLocation(uiProgram, "uScreenSize");
  uiTexture = glGetUniformLocation(uiProgram, "uTexture");
  CreateVertexArray(uiVao, uiVbo);
  // Locations 0, 1 and 2 match the layout in shaders::UiVertex; a change to either side or to the
  // UiVertex struct must be made in all of them.
  SetFloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, x));
  SetFloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, u));
  SetFloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, r));
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps, which this single-level texture lacks.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void UiPass::Release() {
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteTextures(1, &whiteTexture);
  // Atlas textures are made during Draw rather than in Build, but are freed here too.
  for (auto& [size, name] : fontTextures) glDeleteTextures(1, &name);
  glDeleteProgram(uiProgram);
}

GLuint UiPass::FontTexture(Font& font, int atlasSize) {
  // The atlas size alone is the key, so every call must pass the same font.
  auto it = fontTextures.find(atlasSize);
  if (it != fontTextures.end()) return it->second;
  const FontAtlas& atlas = font.Atlas(atlasSize);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are tightly packed and may have any width. At GL's default alignment of 4, a row of 5
  // one-byte pixels would be read as 8 bytes and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Coverage becomes alpha over white, so text shares the tinted-texture path of images.
#ifdef __EMSCRIPTEN__
  // WebGL has no swizzle: white and coverage go up as luminance and alpha.
  std::vector<unsigned char> whiteAlpha(atlas.coverage.size() * 2, 255);
  // A coverage of 128 goes up as the pair 255, 128; the fill above already set the white half.
  for (std::size_t i = 0; i < atlas.coverage.size(); ++i) whiteAlpha[2 * i + 1] = atlas.coverage[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, atlas.width, atlas.height, 0, GL_LUMINANCE_ALPHA,
               GL_UNSIGNED_BYTE, whiteAlpha.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.coverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Sampling returns (1, 1, 1, red), so the one stored channel arrives as alpha.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  font.ReleaseCoverage(atlasSize);  // the texture holds it now
  fontTextures.emplace(atlasSize, name);
  return name;
}

void UiPass::AddQuad(const UiQuad& q, Color c) {
  // The pivot is a fraction of the quad, and positive angles turn counter-clockwise, as y points
  // up. A 40x20 quad at (10, 20) with pivot (0.5, 0.5) turns about (30, 30); at 90 degrees its
  // bottom left corner lands on (40, 10).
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

void UiPass::Draw(const RenderList& list, PixelSize size, const TextureStore& textures, Font& font) {
  if (list.ui.empty()) return;
  glUseProgram(uiProgram);
  glUniform2f(uiScreenSize, static_cast<float>(size.width), static_cast<float>(size.height));
  glUniform1i(uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glDisable(GL_DEPTH_TEST);
  // A negative width or height reverses the winding, and culling could then drop the quad.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);

  // Consecutive elements on the same texture go out in one draw; order between them is kept.
  uiVertices.clear();
  // No real texture is named 0, so the first element sets the batch; its flush finds no vertices
  // and returns.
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
    // Pending vertices belong to the old texture, so they must go out before the switch. Textures
    // A, A, B, A make three draws.
    if (texture != batchTexture) flush();
    batchTexture = texture;
  };
  for (const UiElement& element : list.ui) {
    if (const UiQuad* q = std::get_if<UiQuad>(&element)) {
      if (q->w == 0.0f || q->h == 0.0f || q->color.a <= 0.0f) continue;
      const Texture* t = textures.Find(q->texture);
      // Id 0 and unknown ids give null here and draw as plain tint.
      use(t ? t->name : whiteTexture);
      AddQuad(*q, q->color);
    } else {
      const UiText& text = std::get<UiText>(element);
      if (text.text.empty() || text.color.a <= 0.0f || text.pixelHeight <= 0.0f) continue;
      // FontTexture may bind a new atlas while older vertices still wait; flush binds batchTexture
      // itself, so they keep their own texture.
      use(FontTexture(font, Font::AtlasSizeFor(text.pixelHeight)));
      glyphs.clear();
      font.Layout(text, glyphs);
      for (const GlyphQuad& g : glyphs) {
        const Color& c = text.color;
        // As in AddQuad, v runs down the image, so the bottom corners take v1.
        UiVertex bl{g.x0, g.y0, g.u0, g.v1, c.r, c.g, c.b, c.a};
        UiVertex br{g.x1, g.y0, g.u1, g.v1, c.r, c.g, c.b, c.a};
        UiVertex tr{g.x1, g.y1, g.u1, g.v0, c.r, c.g, c.b, c.a};
        UiVertex tl{g.x0, g.y1, g.u0, g.v0, c.r, c.g, c.b, c.a};
        uiVertices.insert(uiVertices.end(), {bl, br, tr, bl, tr, tl});
      }
    }
  }
  // No texture change follows the last batch, so without this call it would not be drawn.
  flush();
  glBindVertexArray(0);
}

}  // namespace engine
