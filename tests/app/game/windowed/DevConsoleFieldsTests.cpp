// The console's configuration rows: value texts, and headings and records that open and close in pairs.
#include "app/game/DevConsoleFields.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "game/core/Config.h"

namespace app {
namespace {

// Tests the text side of the console's configuration rows directly, and the drawing side through a
// real ImGui frame. FormatField, EnglishHeading and ConfigFieldNote turn a field or name into text
// and are compared with exact strings. DevConsoleFields is a visitor that Config::Describe walks
// through, and it must be ended with Finish. Its test compares an ImGui id taken before and after
// the walk.
TEST(DevConsoleFields, ValuesReadAsTheyAreAuthored) {
  bool b = true;
  int i = -3;
  float f = 0.25f;
  std::string s = "Music";
  engine::Vec3 v{1, 2.5f, -0.5f};
  engine::Color c{1, 0.5f, 0, 1};
  std::vector<float> list{-0.4f, 0, 0.4f};
  std::vector<float> none;
  engine::AssetPath empty;
  engine::AssetPath clip{"sounds/music.wav"};
  std::vector<engine::TemplateRef> levels{{"levels/level1.json"}, {"levels/level2.json"}};
  // The cases hold pointers to the locals above, which must outlive the loop. An empty list reads
  // "[]" and an empty path "(none)", so neither shows as a blank row.
  const std::pair<engine::FieldPtr, const char*> cases[] = {
      {&b, "true"},
      {&i, "-3"},
      {&f, "0.25"},
      {&s, "\"Music\""},
      {&v, "(1, 2.5, -0.5)"},
      {&c, "(1, 0.5, 0, 1)"},
      {&list, "[-0.4, 0, 0.4]"},
      {&none, "[]"},
      {&empty, "(none)"},
      {&clip, "sounds/music.wav"},
      {&levels, "[levels/level1.json, levels/level2.json]"},
  };
  for (const auto& [field, text] : cases) EXPECT_EQ(FormatField(field), text);
}

TEST(DevConsoleFields, EveryConfigurationHeadingHasAnEnglishLabel) {
  // Collects headings and ignores values. Taking them from Describe means a heading added to the
  // configuration without a label fails this test.
  struct Headings final : engine::FieldVisitor {
    std::vector<std::string> seen;
    void Heading(std::string_view title) override { seen.emplace_back(title); }
    void Value(std::string_view, engine::FieldPtr) override {}
    void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
    void Reference(std::string_view, engine::RefSlot) override {}
    void ReferenceList(std::string_view, engine::RefListSlot) override {}
    void Record(std::string_view, const std::function<void(FieldVisitor&)>& describe) override {
      // Goes into the record with the same visitor, so headings nested inside it would be
      // collected too.
      describe(*this);
    }
  } headings;
  game::Config config;
  config.Describe(headings);
  ASSERT_FALSE(headings.seen.empty());
  for (const std::string& h : headings.seen) EXPECT_FALSE(EnglishHeading(h).empty()) << h;
  EXPECT_EQ(EnglishHeading("Настройки передвижения"), "Movement settings");
  // An unknown heading gives an empty text, which is what the loop above depends on to find a
  // missing label.
  EXPECT_TRUE(EnglishHeading("Something new").empty());
}

TEST(DevConsoleFields, TheDamperAndTheFieldNothingReadsSayWhatTheyDo) {
  game::Config config;  // spring 200, damper 5000
  // The cap is 200 * 0.05 = 10. The default damper of 5000 lies above it and acts as 10, while the
  // 4 set below lies under it, so the note no longer says the value is cut.
  EXPECT_EQ(ConfigFieldNote("DampingForce", config, 0.05f),
            "the joints cap it at SpringForce x 0.05 s = 10: this value acts as 10, more changes nothing");
  config.DampingForce = 4;
  EXPECT_EQ(ConfigFieldNote("DampingForce", config, 0.05f),
            "the joints cap it at SpringForce x 0.05 s = 10: more than that changes nothing");
  // rfind with position 0 can match only at the start, so this tests the beginning of the note.
  EXPECT_EQ(ConfigFieldNote("CameraSpeed", config, 0.05f).rfind("read by nothing", 0), 0u);
  EXPECT_EQ(ConfigFieldNote("SpringForce", config, 0.05f), "");
}

// An ImGui frame with no renderer behind it: enough to lay out widgets and watch the id stack.
class DevConsoleFieldsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a settings file, fold states from an earlier run cannot leak in.
    io.IniFilename = nullptr;
    io.DisplaySize = {800, 600};
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas. ImGui needs it before NewFrame, and no renderer
    // is there to do it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // Draws the configuration once with `closed` headings folded; returns whether every push was popped.
  bool Balanced(const std::vector<const char*>& closed) {
    ImGui::NewFrame();
    ImGui::Begin("Developer console");
    // A stored 0 means folded. The state belongs to the current window and the id depends on the
    // id stack, so this has to come after Begin and before anything is pushed.
    for (const char* heading : closed) ImGui::GetStateStorage()->SetInt(ImGui::GetID(heading), 0);
    // GetID mixes the name with the id stack, so the same name gives a different id if a push is
    // left open or one pop too many is made.
    ImGuiID before = ImGui::GetID("probe");
    {
      game::Config config;
      DevConsoleFields fields;
      config.Describe(fields);
      // A heading is closed when the next one arrives, so the last one needs this call.
      fields.Finish();
    }
    ImGuiID after = ImGui::GetID("probe");
    ImGui::End();
    ImGui::EndFrame();
    return before == after;
  }
};

TEST_F(DevConsoleFieldsFrame, EveryHeadingAndRecordIsClosedWhetherShownOrFolded) {
  EXPECT_TRUE(Balanced({}));
  // The last heading holds the nested audio records; folding it skips them, folding another one does not.
  EXPECT_TRUE(Balanced({"Создание врага"}));
  EXPECT_TRUE(Balanced({"Настройки джоинтов", "Скорость камеры"}));
}

}  // namespace
}  // namespace app
