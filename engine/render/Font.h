// A TrueType font: metrics and text layout in pixels, and glyph atlases baked per pixel size. CPU only, so
// the UI can measure text without a GL context; the Renderer uploads the atlases it draws with.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"

namespace engine {

/// The size of laid-out text in pixels. `ascent` is above the first baseline, `descent` (positive) below the
/// last.
struct TextMetrics {
  float width = 0;
  float height = 0;
  float ascent = 0;
  float descent = 0;
  float lineHeight = 0;
  int lines = 0;
};

/// One glyph's screen rectangle (pixels, bottom-left origin, y0 < y1) and its place in the atlas (u right,
/// v down, 0..1).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// A single-channel coverage bitmap holding every glyph of the font's character set at one pixel size.
struct FontAtlas {
  int pixelSize = 0;
  int width = 0;
  int height = 0;
  /// width * height coverage bytes, rows from the top.
  std::vector<std::uint8_t> coverage;
};

/// Owned by the Renderer (or by a UI that only measures). Not thread-safe: atlases are baked lazily.
class Font {
 public:
  /// Reads a .ttf file. Throws std::runtime_error naming the file when it cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The atlas pixel size used for text drawn `pixelHeight` tall: the rounded height for whole heights and up
  /// to 32 px; other heights above that take the next of a few sizes an eighth apart (drawn scaled down).
  /// Capped at 128 (larger text is scaled up).
  static int AtlasSizeFor(float pixelHeight);
  /// The atlas for a pixel size from AtlasSizeFor, baked on first use (and again after ReleaseCoverage).
  const FontAtlas& Atlas(int pixelSize);
  /// Frees an atlas's bitmap once it has been copied elsewhere (the renderer's texture); the glyph places,
  /// which measuring and layout use, stay.
  void ReleaseCoverage(int pixelSize);

  /// Size of `utf8` drawn `pixelHeight` tall; lines split at '\n'. Same numbers as Layout.
  TextMetrics Measure(std::string_view utf8, float pixelHeight);
  /// Appends one quad per visible glyph of `text` placed as UiText describes. At the atlas's own size, pen
  /// positions are snapped to whole pixels so glyphs stay crisp.
  TextMetrics Layout(const UiText& text, std::vector<GlyphQuad>& out);

  const std::string& Path() const { return path_; }

 private:
  struct Baked;
  Font() = default;
  Baked& Bake(int pixelSize, bool withCoverage);
  TextMetrics Run(std::string_view utf8, float pixelHeight, float x, float y, UiText::Align align,
                  std::vector<GlyphQuad>* out);

  std::string path_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<Baked>> baked_;
};

/// Decodes UTF-8 into code points; malformed bytes become U+FFFD, so bad text shows as '?' rather than
/// vanishing.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

}  // namespace engine
