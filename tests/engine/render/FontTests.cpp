#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font = Font::Load(INKDERBY_TEST_FONT).release(); }
  static void TearDownTestSuite() { delete font; }
  static Font* font;
};
Font* FontTest::font = nullptr;

TEST(FontLoad, BadFilesNameTheFile) {
  ScratchDir dir;
  std::string missing = (dir / "no-such-font.ttf").string();
  std::string garbage = dir.Write("not-a-font.ttf", "this is not a font").string();
  std::string folder = (dir / "folder-font.ttf").string();
  std::filesystem::create_directories(folder);
  // A real font cut short, at several places: inside the table directory, inside the tables, near the end.
  std::ifstream real(INKDERBY_TEST_FONT, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
  std::vector<std::string> paths = {missing, garbage, folder};
  for (double kept : {0.0001, 0.01, 0.5, 0.999}) {
    std::string cut = bytes.substr(0, size_t(double(bytes.size()) * kept));
    paths.push_back(dir.Write("cut-font-" + std::to_string(kept) + ".ttf", cut).string());
  }
  for (const std::string& path : paths) {
    try {
      Font::Load(path);
      FAIL() << "loaded " << path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST_F(FontTest, MeasureScalesWithHeightAndCountsLines) {
  TextMetrics small = font->Measure("Ink Derby", 20);
  TextMetrics big = font->Measure("Ink Derby", 40);
  EXPECT_GT(small.width, 0);
  EXPECT_NEAR(big.width / small.width, 2.0f, 0.1f);
  EXPECT_GT(small.ascent, 0);
  EXPECT_GT(small.descent, 0);
  EXPECT_EQ(small.lines, 1);
  TextMetrics two = font->Measure("Ink\nDerby", 20);
  EXPECT_EQ(two.lines, 2);
  EXPECT_NEAR(two.height - small.height, std::round(small.lineHeight), 1e-3f);
  EXPECT_FLOAT_EQ(two.width, font->Measure("Derby", 20).width);
  EXPECT_FLOAT_EQ(font->Measure("", 20).width, 0);
}

TEST_F(FontTest, LayoutAlignsAroundTheAnchorAndSitsOnTheBaseline) {
  struct Case {
    UiText::Align align;
    float expectLeft;  // as a fraction of the width left of x
  };
  for (Case c : {Case{UiText::Align::Left, 0.0f}, Case{UiText::Align::Center, 0.5f},
                 Case{UiText::Align::Right, 1.0f}}) {
    UiText text{"HOLD", 200, 100, 32, {1, 1, 1, 1}, c.align};
    std::vector<GlyphQuad> quads;
    TextMetrics m = font->Layout(text, quads);
    ASSERT_EQ(quads.size(), 4u);
    float left = quads.front().x0, right = quads.back().x1;
    EXPECT_NEAR(left, 200 - c.expectLeft * m.width, 3.0f);
    EXPECT_NEAR(right, 200 + (1 - c.expectLeft) * m.width, 3.0f);
    for (const GlyphQuad& q : quads) {
      // Capitals stand on the baseline and rise about the cap height; at the atlas's own size, on whole
      // pixels.
      EXPECT_NEAR(q.y0, 100, 1.0f);
      EXPECT_GT(q.y1, 100 + 32 * 0.5f);
      EXPECT_FLOAT_EQ(q.x0, std::round(q.x0));
      EXPECT_FLOAT_EQ(q.y0, std::round(q.y0));
      EXPECT_LT(q.u0, q.u1);
      EXPECT_LT(q.v0, q.v1);
    }
  }
}

TEST_F(FontTest, MissingCharactersDrawAsQuestionMarks) {
  std::vector<GlyphQuad> unknown, question;
  font->Layout(UiText{"\xF0\x9F\x98\x80", 0, 0, 24}, unknown);  // an emoji the font lacks
  font->Layout(UiText{"?", 0, 0, 24}, question);
  ASSERT_EQ(unknown.size(), 1u);
  ASSERT_EQ(question.size(), 1u);
  EXPECT_FLOAT_EQ(unknown[0].u0, question[0].u0);
  EXPECT_FLOAT_EQ(unknown[0].v0, question[0].v0);
  // Accented Latin, Cyrillic and the star are in the atlas, so none of them is a '?'.
  for (const char* s : {"\xC3\xA9", "\xD0\x96", "\xE2\x98\x85"}) {
    std::vector<GlyphQuad> q;
    font->Layout(UiText{s, 0, 0, 24}, q);
    ASSERT_EQ(q.size(), 1u) << s;
    EXPECT_NE(q[0].u0, question[0].u0) << s;
  }
}

TEST_F(FontTest, AtlasesAreBakedPerSizeWithinLimits) {
  EXPECT_EQ(Font::AtlasSizeFor(24.4f), 24);
  EXPECT_EQ(Font::AtlasSizeFor(1), 6);
  EXPECT_EQ(Font::AtlasSizeFor(500), 128);
  // Above 32 px, heights between whole pixels (text being scaled) share a few sizes, each at least the
  // height asked; whole heights keep their own, drawn crisp.
  std::set<int> large;
  for (int n = 33; n < 128; ++n)
    for (float f : {0.3f, 0.7f}) {
      float h = float(n) + f;
      int size = Font::AtlasSizeFor(h);
      EXPECT_GE(size, std::lround(h)) << h;
      EXPECT_LE(size, std::lround(h) * 9 / 8 + 1) << h;
      large.insert(size);
      EXPECT_EQ(Font::AtlasSizeFor(float(n)), n);
    }
  EXPECT_LE(large.size(), 12u);
  const FontAtlas& atlas = font->Atlas(24);
  EXPECT_EQ(atlas.pixelSize, 24);
  EXPECT_EQ(atlas.coverage.size(),
            static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height));
  EXPECT_EQ(&font->Atlas(24), &atlas);  // cached
  // Text larger than the biggest atlas is scaled up from it, keeping proportions.
  EXPECT_NEAR(font->Measure("Wide", 256).width / font->Measure("Wide", 128).width, 2.0f, 0.02f);
}

TEST_F(FontTest, AReleasedBitmapIsBakedAgainTheSameAndLayoutNeverNeedsIt) {
  // Laid out first: the glyph places exist before any bitmap, and the bitmap baked later matches them.
  UiText text;
  text.text = "Level 12";
  text.pixelHeight = 30;
  std::vector<GlyphQuad> before, after;
  font->Layout(text, before);
  const std::vector<std::uint8_t> first = font->Atlas(30).coverage;
  font->ReleaseCoverage(30);
  font->Layout(text, after);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].u0, after[i].u0) << i;
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(font->Atlas(30).coverage == first);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    const char* bytes;
    std::vector<char32_t> want;
  };
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},                        // é
      {"\xE2\x82\xAC", {0x20AC}},                  // €
      {"\xF0\x9F\x98\x80", {0x1F600}},             // four bytes
      {"\xC3", {0xFFFD}},                          // cut short
      {"\xC3(", {0xFFFD, '('}},                    // bad continuation
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a UTF-16 surrogate
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.want) << c.bytes;
}

}  // namespace
}  // namespace engine
