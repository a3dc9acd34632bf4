/*
 * Checks that JSON templates can author the UI components and that faulty templates are refused
 * with a message that locates the fault. Each test writes its templates into a TemplateFolder tied
 * to the scene, then either instantiates one and inspects the resulting objects or asks for the
 * error text. The first test follows a single template through parsing, layout, a tap on its
 * button and the scene dump that writes the fields out again. SetUp registers the component types
 * first, because the templates refer to them by name.
 */
#include "UiFixture.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/TemplateFolder.h"

using namespace engine;
using namespace uitest;

namespace {

class UiTemplateTest : public UiTest {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    // The picture has to exist, since a path with no file behind it is an error (see
    // ui/missing.png below), but its content need not be a real PNG here.
    templates.Write("ui/play.png", "not read by the UI");
  }
  void Write(const std::string& name, const std::string& text) { templates.Write(name, text); }
  std::string ErrorOf(const std::string& name) { return templates.ErrorOf(name); }
  TemplateFolder templates{scene};
};

TEST_F(UiTemplateTest, TemplatesAuthorEveryUiField) {
  // Label and Fill have anchors from 0 to 1 and a zero sizeDelta, so each covers its parent's
  // whole rect.
  Write("hud.json", R"({
    "name": "Hud",
    "components": [{"type": "Canvas", "sortOrder": 3},
                   {"type": "CanvasScaler", "referenceResolution": [540, 960], "matchWidthOrHeight": 1}],
    "children": [
      {"name": "startPlayButton",
       "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
          "anchoredPosition": [0, 100], "sizeDelta": [200, 80]},
         {"type": "Image", "picture": "ui/play.png", "color": [1, 0, 0], "raycastTarget": true},
         {"type": "Button", "interactable": true}],
       "children": [
         {"name": "Label", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Text", "text": "Play", "fontSize": 40, "color": [1, 1, 1, 1], "alignment": "Right",
            "raycastTarget": false}]}]},
      {"name": "Ink",
       "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -20], "sizeDelta": [-40, 30]},
         {"type": "Image"},
         {"type": "Slider", "minValue": 0, "maxValue": 3.5, "value": 9, "interactable": false,
          "fillRect": "@Ink/Fill"}],
       "children": [
         {"name": "Fill", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": [0.2, 0.4, 1, 1]}]}]}]})");
  GameObject& hud = templates.Instantiate("hud.json");
  EXPECT_EQ(hud.GetComponent<Canvas>()->sortOrder, 3);
  EXPECT_EQ(hud.GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);

  Button* start = ui.FindButton("startPlayButton");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->gameObject().GetComponent<UiImage>()->picture.path, "ui/play.png");
  // On a canvas 540 wide the anchor lies at x 270, and the pivot of 0.5 puts the left edge at 270
  // - 200 / 2 = 170. Anchor and pivot are both 0 in y, so the bottom edge is the authored 100.
  ExpectRect(start->gameObject().GetComponent<RectTransform>()->ComputeScreenRect(), 170, 100, 200, 80);
  const Text* label = start->gameObject().FindChild("Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "Play");
  EXPECT_EQ(label->alignment, TextAlignment::Right);

  Slider* ink = hud.FindChild("Ink")->GetComponent<Slider>();
  EXPECT_EQ(ink->value(), 3.5f);  // the authored 9 is clamped into the authored range
  EXPECT_FALSE(ink->interactable);
  ASSERT_NE(ink->fillRect(), nullptr);
  EXPECT_EQ(ink->fillRect()->gameObject().name(), "Fill");
  // The bar is 540 - 40 = 500 wide and starts at x 20. Its top hangs 20 below 960, at 940, so a
  // height of 30 puts the bottom at 910.
  ExpectRect(ink->fillRect()->ComputeScreenRect(), 20, 910, 500, 30);  // full: 3.5 of 3.5

  int clicked = 0;
  start->onClick.Add(&clicked, [&clicked] { ++clicked; });
  Tap({270, 140});  // on the label, which lets the press through to the button
  EXPECT_EQ(clicked, 1);

  // The scene dump writes the same names back.
  nlohmann::ordered_json dump = DumpScene(scene);
  // Compact output puts no blank after a colon, which the searched pairs rely on. The reference
  // authored as @Ink/Fill comes back as a path that starts at Hud.
  std::string text = dump.dump();
  for (const char* field : {"\"anchoredPosition\"", "\"sizeDelta\"", "\"fontSize\"", "\"minValue\"",
                            "\"maxValue\"", "\"fillRect\":\"@Hud/Ink/Fill\"", "\"picture\":\"ui/play.png\""})
    EXPECT_NE(text.find(field), std::string::npos) << field;
}

TEST_F(UiTemplateTest, BadUiFieldsNameTheFileAndPath) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"components": [{"type": "RectTransform", "anchorMin": [0.5]}]})", "/components/0/anchorMin"},
      {R"({"components": [{"type": "Text", "alignment": "Middle"}]})", "unknown value \"Middle\""},
      {R"({"components": [{"type": "Image", "picture": "ui/missing.png"}]})", "ui/missing.png\" not found"},
      {R"({"components": [{"type": "Slider", "fillRect": "@Nowhere"}]})", "unresolved reference"},
      {R"({"components": [{"type": "Button", "onClick": 1}]})", "/components/0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string file = "bad" + std::to_string(n++) + ".json";  // the library caches what it has parsed
    Write(file, c.json);
    std::string error = ErrorOf(file);
    // File name and fault are searched for separately, so the wording between them is free to
    // change.
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
