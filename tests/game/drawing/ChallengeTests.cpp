// The challenge file: what it keeps of a drawing, the name the game gives it, and the text it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/core/AssetError.h"
#include "game/drawing/Challenge.h"
#include "tests/support/ScratchDir.h"

namespace {

// The values are picked to strain the format: coordinates finer than a millimetre, a seed too
// large for a signed 32-bit number, an apostrophe in the name, and a second stroke of a single
// point.
game::Challenge Sample() {
  game::Challenge c;
  c.level = "levels/level2.json";
  c.levelNumber = 2;
  c.seed = 4000000000u;
  c.name = "Ann's lancer";
  c.strokes = {{{0.0104f, 1.0496f, -0.5f}, {0, 0.5f, -1.35f}}, {{0, 1.45f, 0.4f}}};
  return c;
}

// Returns the refusal's message, or "accepted" when the text loads, so that a case wrongly let
// through fails its comparison with a readable word. Another type of exception is not caught and
// fails the test.
std::string Refusal(const std::string& text) {
  try {
    game::Challenge::FromText(text, "friend.json");
  } catch (const engine::AssetError& e) {
    return e.what();
  }
  return "accepted";
}

}  // namespace

TEST(ChallengeFile, KeepsTheDrawingToTheMillimetreAndReadsBackWhatItWrote) {
  const game::Challenge c = Sample();
  const std::string text = c.ToText();
  // Coordinates are written as whole thousandths, rounded to the nearest: 0.0104 becomes 10 and
  // 1.0496 becomes 1050, not 1049.
  EXPECT_EQ(text, R"({"version":1,"level":{"path":"levels/level2.json","number":2},"seed":4000000000,)"
                  R"("name":"Ann's lancer","strokes":[[[10,1050,-500],[0,500,-1350]],[[0,1450,400]]]})");
  const game::Challenge back = game::Challenge::FromText(text, "friend.json");
  EXPECT_EQ(back.level, c.level);
  EXPECT_EQ(back.levelNumber, 2);
  EXPECT_EQ(back.seed, c.seed);
  EXPECT_EQ(back.name, c.name);
  ASSERT_EQ(back.strokes.size(), 2u);
  // What comes back is the rounded value, not the 0.0104 that was drawn. The loss happens once:
  // writing the rounded drawing again gives the same text.
  EXPECT_FLOAT_EQ(back.strokes[0][0].x, 0.010f);
  EXPECT_FLOAT_EQ(back.strokes[0][0].y, 1.050f);
  EXPECT_EQ(back.ToText(), text) << "a challenge read and written again is the same file";
}

TEST(ChallengeFile, TheGameNamesTheFileAndWritesItWhole) {
  ScratchDir dir;
  game::Challenge c = Sample();
  c.name = "../../etc/passwd";  // never a file name, whatever it says (the reader refuses it anyway)
  // Nothing here creates the challenges folder, so WriteInto has to make it.
  const std::filesystem::path written = c.WriteInto(dir.Path() / "challenges");
  EXPECT_EQ(written.parent_path(), dir.Path() / "challenges");
  // The level gives the readable part and eight lowercase hex digits tell challenges of one level
  // apart. None of the player's text gets in.
  EXPECT_TRUE(std::regex_match(written.filename().string(), std::regex(R"(level2-[0-9a-f]{8}\.json)")))
      << written;
  EXPECT_EQ(ReadFile(written), c.ToText() + "\n");
  EXPECT_EQ(c.WriteInto(dir.Path() / "challenges"), written) << "the same challenge keeps its name";
  // Changing the seed alone must change the name, or two different challenges on one level would
  // share a file.
  c.seed = 7;
  EXPECT_NE(c.FileName(), written.filename().string());
}

TEST(ChallengeFile, RefusesHostileTextNamingTheFileAndTheField) {
  const std::string good = Sample().ToText();
  // Replaces the first match only, in a copy, so each case differs from a valid file in one place.
  // The text sought must occur in the sample: replace throws out_of_range when find returns npos.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Eight arrays inside the root object. A valid file already uses all 4 levels: the object, the
  // list of strokes, a stroke and a point.
  std::string deep = "[[[[[[[[1]]]]]]]]";
  // 65 strokes, one past the cap of 64, each with a single point so that no other limit is met
  // first.
  std::string manyStrokes = "[";
  for (int i = 0; i < 65; ++i) manyStrokes += std::string(i ? "," : "") + "[[0,0,0]]";
  manyStrokes += "]";
  std::string manyPoints = "[[";
  // 2049 points, one past the cap. At about 16 KB the text stays below the size limit, so it is
  // the count that refuses it.
  for (int i = 0; i < 2049; ++i) manyPoints += std::string(i ? "," : "") + "[0,0,0]";
  manyPoints += "]]";
  // The expected text holds the field's pointer where there is one. Faults of the whole text point
  // at the root, and so does 1e999, which fails in the JSON parser before any field is looked at.
  // The oversized case adds only spaces, which JSON allows, so nothing but its length can refuse
  // it. Cases that replace everything from "[[[" also replace the closing brace and must supply it
  // again.
  const struct {
    const char* what;
    std::string text;
    std::string says;
  } cases[] = {
      {"broken JSON", good.substr(0, 40), "friend.json: /: not JSON"},
      {"not an object", "[1]", "friend.json: /: expected an object"},
      {"a NUL", with("Ann", std::string("A\0n", 3)), "friend.json: /: a NUL byte"},
      {"oversized", good + std::string(game::Challenge::MaxBytes, ' '), "friend.json: /: larger than 64 KiB"},
      {"nesting", with("\"seed\":4000000000", "\"seed\":" + deep), "nested deeper than 4"},
      {"unknown member", with("\"seed\"", "\"extra\":1,\"seed\""), "friend.json: /extra: unknown member"},
      {"missing field", with("\"seed\":4000000000,", ""), "friend.json: /seed: missing"},
      {"another version", with("\"version\":1", "\"version\":2"), "/version: version 2 is not 1"},
      {"wrong type", with("\"number\":2", "\"number\":\"2\""), "/level/number: expected a level number"},
      {"level number 0", with("\"number\":2", "\"number\":0"), "/level/number: out of range"},
      {"seed past 32 bits", with("4000000000", "4294967296"), "/seed: out of range"},
      {"absolute level", with("levels/level2.json", "/etc/passwd"), "/level/path: an absolute path"},
      {"level climbing out", with("levels/level2.json", "../../x.json"), "/level/path: a path with \"..\""},
      {"name with a control character", with("Ann", "A\\u001b[2J"), "/name: a control character"},
      {"name with a path", with("Ann's lancer", "../progress.db"), "/name: a path in the name"},
      {"name too long", with("Ann's lancer", std::string(25, 'a')), "/name: longer than 24 bytes"},
      {"no strokes", with(good.substr(good.find("[[[")), "[]}"), "/strokes: no stroke"},
      {"an empty stroke", with("[[0,1450,400]]", "[]"), "/strokes/1: a stroke of no points"},
      {"too many strokes", with(good.substr(good.find("[[[")), manyStrokes + "}"), "/strokes: more than 64"},
      {"too many points", with(good.substr(good.find("[[[")), manyPoints + "}"), "more than 2048 points"},
      {"a point of two numbers", with("[0,1450,400]", "[0,1450]"), "/strokes/1/0: a point is 3 numbers"},
      {"not a whole number", with("[0,1450,400]", "[0,1450.5,400]"), "/strokes/1/0/1: expected whole"},
      {"infinite", with("[0,1450,400]", "[0,1e999,400]"), "friend.json: /: not JSON"},
      {"a huge whole number", with("[0,1450,400]", "[0,18446744073709551615,400]"),
       "/strokes/1/0/1: out of range"},
      {"far away", with("[0,1450,400]", "[0,1450,50001]"), "/strokes/1/0/2: out of range"},
  };
  for (const auto& c : cases)
    EXPECT_NE(Refusal(c.text).find(c.says), std::string::npos) << c.what << ": " << Refusal(c.text);
}

TEST(ChallengeFile, ReadsNoFurtherThanTheCap) {
  ScratchDir dir;
  const std::filesystem::path big = dir.Path() / "big.json";
  // A valid challenge followed by 1 MiB of spaces, so only the size can be at fault. The unnamed
  // stream closes at the end of the statement, which puts the whole file on disk before Read opens
  // it.
  std::ofstream(big) << Sample().ToText() << std::string(1 << 20, ' ');
  try {
    game::Challenge::Read(big);
    ADD_FAILURE() << "an oversized file was read";
  } catch (const engine::AssetError& e) {
    // Read names the file by the path it was given, in the same form of message as FromText.
    EXPECT_EQ(std::string(e.what()), big.string() + ": /: larger than 64 KiB");
  }
  // A file that cannot be opened gives the same type of error, so a caller needs one handler for
  // both.
  EXPECT_THROW(game::Challenge::Read(dir.Path() / "missing.json"), engine::AssetError);
}
