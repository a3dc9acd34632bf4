#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

// The character set baked into every atlas: Latin (with the accents of most European languages), Cyrillic,
// common punctuation and the symbols the UI draws (arrows, stars, check mark).
struct Range {
  char32_t first;
  int count;
};
constexpr Range CharacterSet[] = {
    {0x20, 0x5F},   {0xA0, 0xE0},   {0x400, 0x60},  {0x2010, 0x35}, {0x20AC, 1},
    {0x2190, 0x04}, {0x21BA, 0x02}, {0x2605, 0x02}, {0x2713, 0x01}, {0xFFFD, 0x01},
};
constexpr int MinAtlasSize = 6;
constexpr int MaxAtlasSize = 128;
// Up to this height every whole pixel size gets its own atlas, so small text stays crisp.
constexpr int ExactAtlasSizes = 32;

}  // namespace

struct Font::Info {
  stbtt_fontinfo info;
};

struct Font::Baked {
  FontAtlas atlas;
  std::unordered_map<char32_t, stbtt_packedchar> glyphs;
  float scale = 1;                             // font units to atlas pixels
  float ascent = 0, descent = 0, lineGap = 0;  // atlas pixels; descent positive
};

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  // Hand-written: the standard library's converters are deprecated, and none of our libraries offers one.
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07u;
    }
    bool ok = extra > 0 && i + extra < s.size();
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    constexpr char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

namespace {

struct Table {
  std::size_t offset = 0, length = 0;
};

std::size_t U16(const std::vector<unsigned char>& d, std::size_t at) {
  return std::size_t(d[at]) << 8 | d[at + 1];
}
std::size_t U32(const std::vector<unsigned char>& d, std::size_t at) {
  return U16(d, at) << 16 | U16(d, at + 2);
}

// stb_truetype follows every offset in the file unchecked, so a truncated or damaged font would be read past
// its end. Checked first: the table directory, each table inside the bytes read. Empty when sound.
std::string CheckDirectory(const std::vector<unsigned char>& d, std::size_t start,
                           std::map<std::string, Table>& out) {
  const std::size_t size = d.size();
  if (start > size || size - start < 12) return "the table directory is cut off";
  const std::size_t tables = U16(d, start + 4);
  if (size - start - 12 < 16 * tables) return "the table directory is cut off";
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = start + 12 + 16 * i;
    Table t{U32(d, record + 8), U32(d, record + 12)};
    std::string tag(reinterpret_cast<const char*>(&d[record]), 4);
    if (t.offset > size || t.length > size - t.offset)
      return "its '" + tag + "' table runs past the end of the file";
    out[tag] = t;
  }
  return "";
}

// Then the glyph locations, which stb reads outlines from without knowing where the glyph table ends.
std::string CheckGlyphLocations(const std::vector<unsigned char>& d, const stbtt_fontinfo& info,
                                const std::map<std::string, Table>& tables) {
  if (!info.glyf) return "";  // outlines in a CFF table
  auto loca = tables.find("loca"), glyf = tables.find("glyf");
  if (loca == tables.end() || glyf == tables.end()) return "it has no glyph locations";
  const std::size_t entry = info.indexToLocFormat == 0 ? 2 : 4;
  const std::size_t glyphs = std::size_t(std::max(info.numGlyphs, 0));
  if (loca->second.length / entry < glyphs + 1) return "its 'loca' table is too short for its glyphs";
  for (std::size_t g = 0; g <= glyphs; ++g) {
    const std::size_t at = loca->second.offset + g * entry;
    const std::size_t place = entry == 2 ? U16(d, at) * 2 : U32(d, at);
    if (place > glyf->second.length)
      return "glyph " + std::to_string(g) + " lies past the end of its 'glyf' table";
  }
  return "";
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw std::runtime_error("Font: '" + path + "' is not a font file" +
                             (std::filesystem::exists(path, error)
                                  ? " (it is a folder or another kind of file)"
                                  : " (there is no such file)"));
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Font: cannot open font file '" + path + "'");
  std::unique_ptr<Font> font(new Font());
  font->path_ = path;
  font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("Font: cannot read font file '" + path + "'");
  const std::vector<unsigned char>& data = font->data_;
  auto damaged = [&](const std::string& why) {
    return std::runtime_error("Font: '" + path + "' is damaged or cut short: " + why);
  };
  font->info_ = std::make_unique<Info>();
  // A collection names its first font's offset at byte 12; a plain font starts at 0.
  const bool collection = data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "ttcf");
  if (data.size() < (collection ? 16u : 12u))
    throw damaged("the file is " + std::to_string(data.size()) + " bytes long");
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  std::map<std::string, Table> tables;
  if (offset >= 0)
    if (std::string why = CheckDirectory(data, std::size_t(offset), tables); !why.empty()) throw damaged(why);
  if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->data_.data(), offset)) {
    throw std::runtime_error("Font: '" + path + "' is not a TrueType font");
  }
  if (std::string why = CheckGlyphLocations(data, font->info_->info, tables); !why.empty())
    throw damaged(why);
  if (stbtt_FindGlyphIndex(&font->info_->info, '?') == 0) {
    throw std::runtime_error("Font: '" + path + "' has no glyph for '?', needed for missing characters");
  }
  return font;
}

Font::~Font() = default;

int Font::AtlasSizeFor(float pixelHeight) {
  int size = std::clamp(static_cast<int>(std::lround(pixelHeight)), MinAtlasSize, MaxAtlasSize);
  const bool whole = std::fabs(pixelHeight - std::round(pixelHeight)) < 1e-3f;
  if (size <= ExactAtlasSizes || whole) return size;
  // A height between whole pixels is drawn scaled (never snapped crisp) whatever the atlas; larger ones come
  // from a ladder of sizes an eighth apart, drawn down to the height asked. A label whose size is animated (a
  // pulsing button) would otherwise bake, and keep, a 1024x512 atlas per whole pixel it passes.
  int step = ExactAtlasSizes;
  while (step < size) step = std::min(MaxAtlasSize, step + (step + 7) / 8);
  return step;
}

const FontAtlas& Font::Atlas(int pixelSize) {
  Baked& baked = Bake(pixelSize, true);
  if (!baked.atlas.coverage.empty()) return baked.atlas;
  // Packing is deterministic: baked again, the bitmap matches the glyph places already handed out.
  baked_.erase(baked.atlas.pixelSize);
  return Bake(pixelSize, true).atlas;
}

void Font::ReleaseCoverage(int pixelSize) {
  auto found = baked_.find(std::clamp(pixelSize, MinAtlasSize, MaxAtlasSize));
  if (found != baked_.end()) std::vector<std::uint8_t>().swap(found->second->atlas.coverage);
}

Font::Baked& Font::Bake(int pixelSize, bool withCoverage) {
  pixelSize = std::clamp(pixelSize, MinAtlasSize, MaxAtlasSize);
  auto found = baked_.find(pixelSize);
  if (found != baked_.end()) return *found->second;

  auto baked = std::make_unique<Baked>();
  const stbtt_fontinfo* info = &info_->info;
  baked->scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  baked->ascent = static_cast<float>(ascent) * baked->scale;
  baked->descent = static_cast<float>(-descent) * baked->scale;
  baked->lineGap = static_cast<float>(gap) * baked->scale;

  std::vector<std::vector<stbtt_packedchar>> chars;
  std::vector<stbtt_pack_range> ranges;
  for (const Range& r : CharacterSet) chars.emplace_back(static_cast<std::size_t>(r.count));
  for (std::size_t i = 0; i < std::size(CharacterSet); ++i) {
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(pixelSize);
    range.first_unicode_codepoint_in_range = static_cast<int>(CharacterSet[i].first);
    range.num_chars = CharacterSet[i].count;
    range.chardata_for_range = chars[i].data();
    ranges.push_back(range);
  }
  // Grow the bitmap until every glyph fits; the sizes we bake fit well under the cap.
  FontAtlas& atlas = baked->atlas;
  atlas.pixelSize = pixelSize;
  bool packed = false;
  for (int w = 256, h = 256; w <= 4096 && !packed; (w <= h ? w : h) *= 2) {
    atlas.width = w;
    atlas.height = h;
    atlas.coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, atlas.coverage.data(), w, h, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&ctx, 1, 1);
    packed = stbtt_PackFontRanges(&ctx, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&ctx);
  }
  if (!packed) {
    throw std::runtime_error("Font: glyphs of '" + path_ + "' at " + std::to_string(pixelSize) +
                             " px do not fit a 4096x4096 atlas");
  }
  for (std::size_t i = 0; i < std::size(CharacterSet); ++i) {
    for (int k = 0; k < CharacterSet[i].count; ++k) {
      char32_t cp = CharacterSet[i].first + static_cast<char32_t>(k);
      // Code points the font lacks would show its empty box; leave them out so they fall back to '?'.
      if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
      baked->glyphs.emplace(cp, chars[i][static_cast<std::size_t>(k)]);
    }
  }
  // Measuring needs only the glyph places; the bitmap waits until something draws at this size.
  if (!withCoverage) std::vector<std::uint8_t>().swap(atlas.coverage);
  return *baked_.emplace(pixelSize, std::move(baked)).first->second;
}

TextMetrics Font::Measure(std::string_view utf8, float pixelHeight) {
  return Run(utf8, pixelHeight, 0, 0, UiText::Align::Left, nullptr);
}

TextMetrics Font::Layout(const UiText& text, std::vector<GlyphQuad>& out) {
  return Run(text.text, text.pixelHeight, text.x, text.y, text.align, &out);
}

TextMetrics Font::Run(std::string_view utf8, float pixelHeight, float x, float y, UiText::Align align,
                      std::vector<GlyphQuad>* out) {
  TextMetrics m;
  if (pixelHeight <= 0) return m;
  int size = AtlasSizeFor(pixelHeight);
  Baked& b = Bake(size, false);
  float k = pixelHeight / static_cast<float>(size);
  bool snap = std::fabs(k - 1.0f) < 1e-4f;
  m.ascent = b.ascent * k;
  m.descent = b.descent * k;
  m.lineHeight = (b.ascent + b.descent + b.lineGap) * k;

  std::vector<char32_t> cps = DecodeUtf8(utf8);
  auto glyphFor = [&](char32_t cp) -> const stbtt_packedchar* {
    if (cp == '\t') cp = ' ';
    auto it = b.glyphs.find(cp);
    if (it == b.glyphs.end()) it = b.glyphs.find('?');
    return &it->second;
  };
  auto kern = [&](char32_t a, char32_t c) {
    if (a == 0) return 0.0f;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(a), static_cast<int>(c))) *
           b.scale * k;
  };

  float baseline = snap ? std::round(y) : y;
  std::size_t start = 0;
  while (start <= cps.size()) {
    std::size_t end = start;
    while (end < cps.size() && cps[end] != '\n') ++end;
    // First pass: the line's width, for alignment; second pass: the quads.
    float width = 0;
    char32_t prev = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (cps[i] < 0x20 && cps[i] != '\t') continue;
      width += kern(prev, cps[i]) + glyphFor(cps[i])->xadvance * k;
      prev = cps[i];
    }
    m.width = std::max(m.width, width);
    ++m.lines;
    if (out) {
      float pen = x - (align == UiText::Align::Center  ? width * 0.5f
                       : align == UiText::Align::Right ? width
                                                       : 0.0f);
      if (snap) pen = std::round(pen);
      prev = 0;
      float invW = 1.0f / static_cast<float>(b.atlas.width), invH = 1.0f / static_cast<float>(b.atlas.height);
      for (std::size_t i = start; i < end; ++i) {
        if (cps[i] < 0x20 && cps[i] != '\t') continue;
        pen += kern(prev, cps[i]);
        prev = cps[i];
        const stbtt_packedchar* g = glyphFor(cps[i]);
        float x0 = pen + g->xoff * k;
        float x1 = pen + g->xoff2 * k;
        if (snap) {
          float w = x1 - x0;
          x0 = std::round(x0);
          x1 = x0 + w;
        }
        if (g->x1 > g->x0 && g->y1 > g->y0) {
          out->push_back({x0, baseline - g->yoff2 * k, x1, baseline - g->yoff * k, g->x0 * invW, g->y0 * invH,
                          g->x1 * invW, g->y1 * invH});
        }
        pen += g->xadvance * k;
      }
    }
    baseline -= snap ? std::round(m.lineHeight) : m.lineHeight;
    if (end >= cps.size()) break;
    start = end + 1;
  }
  m.height = m.ascent + m.descent +
             static_cast<float>(m.lines - 1) * (snap ? std::round(m.lineHeight) : m.lineHeight);
  return m;
}

}  // namespace engine
