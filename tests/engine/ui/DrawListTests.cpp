/*
 * Checks the list of items the UI produces for drawing: what gets in, in what order, and with
 * which pixel rects, colours and text. Each test builds a small tree with the fixture's helpers,
 * calls BuildDrawList without running a frame and compares items by index. Parents come before
 * children, earlier siblings before later ones, and lower sort orders before higher.
 */
#include "UiFixture.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

class DrawListTest : public UiTest {};

RectSpec Centred() { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}; }

TEST_F(DrawListTest, ItemsComeInDrawOrderInScreenPixels) {
  GameObject& canvas = MakeCanvas({1080, 1920}, 0);  // canvas scale 2
  MakeImage("Background", canvas, {0, 0}, {540, 960}, {0.1f, 0.1f, 0.1f, 1});
  GameObject& button = MakeImage("Button", canvas, {0, -300}, {200, 80}, {1, 0.5f, 0, 1});
  button.GetComponent<UiImage>()->picture.path = "ui/button.png";
  RectTransform& label = MakeRect("Label", button, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Text& text = label.gameObject().AddComponent<Text>();
  text.text = "PLAY";
  text.fontSize = 30;
  text.alignment = TextAlignment::Left;
  GameObject& hidden = MakeImage("Hidden", canvas, {0, 0}, {50, 50}, {0, 1, 0, 1});
  hidden.SetActive(false);
  MakeImage("Invisible", canvas, {0, 0}, {50, 50}, {0, 0, 1, 0});  // a blocker: hit, never drawn
  GameObject& star = MakeImage("Star", canvas, {0, 300}, {40, 40}, {1, 1, 0, 1});
  star.transform().SetLocalEulerAngles({0, 0, 30});
  star.transform().SetLocalScale({0.5f, 0.5f, 1});

  std::vector<UiDrawItem> list = ui.BuildDrawList();
  // Background, Button, Label and Star remain: Hidden is inactive and Invisible has zero alpha. A
  // mismatch ends the test here, before the indexing below could run past the end.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].color, (Color{0.1f, 0.1f, 0.1f, 1}));
  ExpectRect(list[0].rect, 0, 0, 1080, 1920);
  EXPECT_EQ(list[0].picture, "");

  EXPECT_EQ(list[1].kind, UiDrawItem::Kind::Rect);
  EXPECT_EQ(list[1].picture, "ui/button.png");
  // The canvas centre is (540, 960) in pixels. The offset of -300 doubles to -600 and the size to
  // 400x160, so the box starts at 540 - 200 = 340 and 360 - 80 = 280.
  ExpectRect(list[1].rect, 340, 280, 400, 160);

  EXPECT_EQ(list[2].kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(list[2].text, "PLAY");
  EXPECT_EQ(list[2].alignment, TextAlignment::Left);
  EXPECT_NEAR(list[2].fontPixels, 60, 1e-4f);
  ExpectRect(list[2].rect, 340, 280, 400, 160);  // the label's box is the button's

  EXPECT_EQ(list[3].color, (Color{1, 1, 0, 1}));
  EXPECT_NEAR(list[3].rect.rotationDeg, 30, 1e-3f);
  EXPECT_NEAR(list[3].rect.w, 40, 1e-3f);  // 40 units x 0.5 x canvas scale 2
  Vec2 centre = list[3].rect.Center();
  EXPECT_NEAR(centre.x, 540, 1e-3f);
  EXPECT_NEAR(centre.y, 1560, 1e-3f);

  EXPECT_EQ(ui.Raycast({540, 960})->name(), "Invisible");

  // Reusing the caller's list replaces its contents.
  hidden.SetActive(true);
  // Appending would give 4 + 5 = 9 items; Hidden is now the fifth.
  ui.BuildDrawList(list);
  EXPECT_EQ(list.size(), 5u);
}

TEST_F(DrawListTest, CaptionsDrawOverTheirOwnPicturesAndTheCanvasDrawsFirst) {
  GameObject& canvas = MakeCanvas();
  canvas.AddComponent<UiImage>().color = {0, 0, 0, 1};  // a backdrop on the canvas object itself
  RectTransform& badge = MakeRect("Badge", canvas, Centred());
  // The text is added before the image yet must follow it in the list, so the order of adding
  // components does not decide.
  badge.gameObject().AddComponent<Text>().text = "3";
  badge.gameObject().AddComponent<UiImage>().color = {1, 0, 0, 1};
  std::vector<UiDrawItem> list = ui.BuildDrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].color, (Color{0, 0, 0, 1}));
  ExpectRect(list[0].rect, 0, 0, 540, 960);
  EXPECT_EQ(list[1].kind, UiDrawItem::Kind::Rect);
  EXPECT_EQ(list[2].kind, UiDrawItem::Kind::Text);
}

TEST_F(DrawListTest, CanvasesDrawBySortOrder) {
  // Created first but with the higher sort order, so creation order alone would put red first.
  GameObject& top = MakeCanvas({540, 960}, -1, 10);
  MakeImage("TopImage", top, {0, 0}, {10, 10}, {1, 0, 0, 1});
  GameObject& bottom = MakeCanvas({540, 960}, -1, 0);
  MakeImage("BottomImage", bottom, {0, 0}, {10, 10}, {0, 0, 1, 1});
  std::vector<UiDrawItem> list = ui.BuildDrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(list[1].color, (Color{1, 0, 0, 1}));
}

}  // namespace
