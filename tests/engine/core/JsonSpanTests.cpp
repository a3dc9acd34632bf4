// Finding a value's bytes in a JSON text by pointer: what a save in place relies on.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonSpan.h"

namespace {

const char* Text = R"({
  "a": 1,
  "g/h": {"x": [1, 2, {"y": "}]\"q"}], "n": -0.5e3 },
  "\u0442ab": true,
  "last": {"inner": null}
})";

TEST(JsonSpan, FindsTheValueAtAPointerAndNothingElse) {
  struct Case {
    const char* pointer;
    const char* expected;  // nullptr: not found
  } cases[] = {
      {"/a", "1"},
      {"/g~1h/n", "-0.5e3"},
      {"/g~1h/x", R"([1, 2, {"y": "}]\"q"}])"},
      {"/g~1h/x/1", "2"},
      {"/g~1h/x/2/y", R"("}]\"q")"},  // brackets and an escaped quote inside a string are text
      {"/\u0442ab", "true"},          // a member name written with an escape
      {"/last/inner", "null"},
      {"/missing", nullptr},
      {"/a/b", nullptr},
      {"/g~1h/x/3", nullptr},
      {"/g~1h/x/y", nullptr},
      {"not a pointer", nullptr},
  };
  const std::string text = Text;
  for (const Case& c : cases) {
    auto span = engine::FindJsonValue(text, c.pointer);
    if (!c.expected) {
      EXPECT_FALSE(span) << c.pointer;
      continue;
    }
    ASSERT_TRUE(span) << c.pointer;
    EXPECT_EQ(text.substr(span->begin, span->end - span->begin), c.expected) << c.pointer;
  }
  EXPECT_FALSE(engine::FindJsonValue(R"({"a": [1, 2)", "/a/5"))
      << "a text cut short ends the scan, not the bounds";
}

}  // namespace
