#include "UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

struct ScreenCase {
  const char* label;
  Vec2 screen;
  float match;
  // Expected pixel rects (x, y, w, h) of the four elements below.
  float centred[4], corner[4], inset[4], bar[4];
};

// A centred box, a box pinned to the top-right corner, a stretched panel with margins and a bar along the
// bottom.
const RectSpec CentredRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}};
const RectSpec Corner{{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {80, 40}};
const RectSpec Inset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}};
const RectSpec Bar{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 50}};

// Worked by hand: the canvas is screen / scale canvas units wide; pixels are canvas units times the scale.
const ScreenCase ScreenCases[] = {
    {"reference",
     {540, 960},
     0,
     {230, 475, 100, 50},
     {440, 890, 80, 40},
     {20, 30, 500, 900},
     {0, 10, 540, 50}},
    {"double size",
     {1080, 1920},
     0,
     {460, 950, 200, 100},
     {880, 1780, 160, 80},
     {40, 60, 1000, 1800},
     {0, 20, 1080, 100}},
    {"wide, match width",
     {1080, 960},
     0,
     {460, 470, 200, 100},
     {880, 820, 160, 80},
     {40, 60, 1000, 840},
     {0, 20, 1080, 100}},
    {"wide, match height",
     {1080, 960},
     1,
     {500, 475, 100, 50},
     {980, 890, 80, 40},
     {20, 30, 1040, 900},
     {0, 10, 1080, 50}},
};

class RectLayout : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(RectLayout, AnchorsPivotAndCanvasScaleGiveScreenPixels) {
  const ScreenCase& c = GetParam();
  GameObject& canvas = MakeCanvas(c.screen, c.match);
  RectTransform& centred = MakeRect("Centred", canvas, CentredRect);
  RectTransform& corner = MakeRect("Corner", canvas, Corner);
  RectTransform& inset = MakeRect("Inset", canvas, Inset);
  RectTransform& bar = MakeRect("Bar", canvas, Bar);
  auto expect = [](RectTransform& rt, const float(&r)[4]) {
    SCOPED_TRACE(rt.gameObject().name());
    ExpectRect(rt.ComputeScreenRect(), r[0], r[1], r[2], r[3]);
  };
  expect(centred, c.centred);
  expect(corner, c.corner);
  expect(inset, c.inset);
  expect(bar, c.bar);
  // The centre of a centre-pivoted rect is its pivot.
  Vec2 mid = centred.ComputeScreenRect().Center();
  EXPECT_NEAR(mid.x, c.centred[0] + c.centred[2] / 2, 1e-3f);
  EXPECT_NEAR(mid.y, c.centred[1] + c.centred[3] / 2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(RectTransform, RectLayout, ::testing::ValuesIn(ScreenCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                           std::string s = param.param.label;
                           for (char& ch : s)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return s;
                         });

struct ScaleCase {
  Vec2 screen;
  Vec2 reference;
  float match;
  float factor;
};

TEST(CanvasScaler, BlendsWidthAndHeightMatchInLogSpace) {
  const ScaleCase cases[] = {
      {{540, 960}, {540, 960}, 0, 1},
      {{1080, 1920}, {540, 960}, 0, 2},
      {{1080, 960}, {540, 960}, 0, 2},
      {{1080, 960}, {540, 960}, 1, 1},
      {{1080, 960}, {540, 960}, 0.5f, std::sqrt(2.0f)},  // halfway between x2 and x1 as ratios
      {{270, 960}, {540, 960}, 0.5f, std::sqrt(0.5f)},
      {{1080, 960}, {540, 960}, 3, 1},  // past the end: height
      {{1080, 960}, {0, 960}, 0, 1},
      {{0, 0}, {540, 960}, 0.5f, 1},  // unusable sizes
  };
  for (const ScaleCase& c : cases) {
    CanvasScaler scaler;
    scaler.referenceResolution = c.reference;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.factor, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, ScaleAndTurnActAboutThePivotAndCarryToChildren) {
  GameObject& canvas = MakeCanvas();
  // 100x50 centred on the screen centre (270, 480); a 10x10 child centred on its right edge.
  RectTransform& parent =
      MakeRect("Parent", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}});
  RectTransform& child =
      MakeRect("Child", parent.gameObject(), {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
  ExpectRect(child.ComputeScreenRect(), 315, 475, 10, 10);

  parent.transform().SetLocalScale({2, 2, 1});
  ExpectRect(parent.ComputeScreenRect(), 170, 430, 200, 100);  // grown about its centre
  ExpectRect(child.ComputeScreenRect(), 360, 470, 20, 20);     // still on the right edge, twice the size

  parent.transform().SetLocalScale({1, 1, 1});
  parent.transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn counter-clockwise
  ScreenRect turned = parent.ComputeScreenRect();
  EXPECT_NEAR(turned.rotationDeg, 90, 1e-3f);
  EXPECT_NEAR(turned.Center().x, 270, 1e-3f);
  EXPECT_NEAR(turned.Center().y, 480, 1e-3f);
  Vec2 childCentre = child.ComputeScreenRect().Center();  // the right edge now faces up
  EXPECT_NEAR(childCentre.x, 270, 1e-3f);
  EXPECT_NEAR(childCentre.y, 530, 1e-3f);

  // A corner pivot keeps that corner in place while the rest grows.
  RectTransform& corner = MakeRect("Corner", canvas, {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {50, 20}});
  corner.transform().SetLocalScale({3, 3, 1});
  ExpectRect(corner.ComputeScreenRect(), 30, 40, 150, 60);
}

TEST_F(RectTransformTest, TransformCarriesTheLayoutBothWays) {
  GameObject& canvas = MakeCanvas({1080, 1920}, 0);  // canvas scale 2
  RectTransform& corner = MakeRect("Corner", canvas, Corner);
  scene.RunFrame(Dt);
  // World positions under a canvas are screen pixels: the pivot of the corner box.
  Vec3 world = corner.transform().position();
  EXPECT_NEAR(world.x, 1040, 1e-3f);
  EXPECT_NEAR(world.y, 1860, 1e-3f);

  // A tween or a script moving the Transform moves the anchored position with it...
  Vec3 local = corner.transform().localPosition();
  corner.transform().SetLocalPosition(local + Vec3{-10, -5, 0});
  EXPECT_EQ(corner.anchoredPosition(), (Vec2{-30, -35}));
  scene.RunFrame(Dt);
  EXPECT_EQ(corner.anchoredPosition(), (Vec2{-30, -35}));
  ExpectRect(corner.ComputeScreenRect(), 1080 - 60 - 160, 1920 - 70 - 80, 160, 80);

  // ...and the box stays pinned to its corner when the screen changes.
  ui.SetScreenSize({540, 960});
  scene.RunFrame(Dt);
  ExpectRect(corner.ComputeScreenRect(), 540 - 30 - 80, 960 - 35 - 40, 80, 40);

  // Setting a world position (a hand pointing at a control) lands on that control's pivot.
  RectTransform& target = MakeRect("Target", canvas, CentredRect);
  RectTransform& hand = MakeRect("Hand", canvas, Bar);
  hand.transform().SetPosition(target.transform().position());
  scene.RunFrame(Dt);
  Vec3 handAt = hand.transform().position(), targetAt = target.transform().position();
  EXPECT_NEAR(handAt.x, targetAt.x, 1e-3f);
  EXPECT_NEAR(handAt.y, targetAt.y, 1e-3f);
  EXPECT_NEAR(hand.ComputeScreenRect().PivotPoint().y, targetAt.y, 1e-3f);
}

TEST_F(RectTransformTest, ReparentedObjectKeepsItsAnchoredPosition) {
  // A popup built outside the canvas, then put under it (keeping its world pose, as SetParent does by
  // default).
  GameObject& canvas = MakeCanvas({1080, 1920}, 0);
  GameObject& popup = scene.CreateObject("Popup");
  RectTransform& rt = popup.AddComponent<RectTransform>();
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({80, 40});
  rt.SetAnchoredPosition({-20, -30});
  popup.SetParent(&canvas);
  scene.RunFrame(Dt);
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{-20, -30}));
  ExpectRect(rt.ComputeScreenRect(), 880, 1780, 160, 80);
}

TEST_F(RectTransformTest, ResizingAParentMovesAnchoredChildrenAtOnce) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel =
      MakeRect("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  RectTransform& badge = MakeRect("Badge", panel.gameObject(), Corner);
  panel.SetSizeDelta({300, 100});
  // The child's Transform is already where the new layout puts it, so a move made now is measured from there.
  Vec3 world = badge.transform().position();
  EXPECT_NEAR(world.x, 270 + 150 - 20, 1e-3f);
  badge.transform().SetPosition(world + Vec3{-5, 0, 0});
  EXPECT_EQ(badge.anchoredPosition(), (Vec2{-25, -30}));
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformPassesItsParentsRectOn) {
  GameObject& canvas = MakeCanvas();
  GameObject& group = scene.CreateObject("Group", &canvas);
  group.transform().SetLocalPosition({100, 0, 0});
  RectTransform& inner = MakeRect("Inner", group, Bar);
  // The bar spans the canvas width, measured from where the group's origin sits.
  ExpectRect(inner.ComputeScreenRect(), 0, 10, 540, 50);
}

}  // namespace
