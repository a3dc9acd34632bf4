/*
 * Feeds simulated pointer positions to an on-screen joystick and checks the direction it reports
 * and where its handle sits. The direction is the pointer's offset from the centre divided by the
 * radius. Pointer positions are in pixels but the handle moves in canvas units, two pixels each on
 * the fixture's canvas, so the numbers differ by that factor. Press, Frame and Lift pass the input
 * on, and results are read right after them. The last test needs no fixture: it builds the
 * joystick from JSON in its own scene.
 */
#include "UiFixture.h"
#include "engine/input/Joystick.h"
#include "engine/input/RegisterInputComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "tests/support/TemplateFolder.h"

using namespace engine;
using namespace uitest;

namespace {

void ExpectVec(Vec2 got, Vec2 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    // Canvas scale 2: the joystick is 200 canvas units (400 px) wide, centred at pixel (300, 300); its radius
    // is half its width, 100 units = 200 px.
    canvas = &MakeCanvas({1080, 1920}, 0);
    RectTransform& back =
        MakeRect("Joystick", *canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200}});
    back.gameObject().AddComponent<UiImage>();
    stick = &back.gameObject().AddComponent<Joystick>();
    GameObject& handle = MakeImage("Handle", back.gameObject(), {0, 0}, {80, 80});
    stick->SetHandle(handle.GetComponent<RectTransform>());
  }
  Vec2 HandleOffset() const { return stick->handle()->anchoredPosition(); }

  GameObject* canvas = nullptr;
  Joystick* stick = nullptr;
  const Vec2 centre{300, 300};
};

TEST_F(JoystickTest, DragGivesOffsetOverRadiusClampedToTheUnitCircle) {
  Press(centre);
  EXPECT_TRUE(stick->IsPressed());
  ExpectVec(stick->Direction(), {0, 0});
  EXPECT_TRUE(ui.PointerOverUi());

  Frame(centre + Vec2{100, 0}, true);  // 100 px = 50 units: half the radius
  ExpectVec(stick->Direction(), {0.5f, 0});
  ExpectVec(HandleOffset(), {50, 0});

  // -60/200 and -80/200. The length is 0.5, within the circle, so nothing is clamped.
  Frame(centre + Vec2{-60, -80}, true);
  ExpectVec(stick->Direction(), {-0.3f, -0.4f});

  Frame(centre + Vec2{600, 800}, true);  // five radii away: clamped to the rim, same direction
  ExpectVec(stick->Direction(), {0.6f, 0.8f});
  // The direction times the radius of 100 units.
  ExpectVec(HandleOffset(), {60, 80});

  Lift(centre + Vec2{600, 800});
  EXPECT_FALSE(stick->IsPressed());
  ExpectVec(stick->Direction(), {0, 0});
  ExpectVec(HandleOffset(), {0, 0});
}

TEST_F(JoystickTest, StepsSeeTheDragOfTheirOwnFrame) {
  std::vector<Vec2> seen;
  // Each frame here lasts just long enough for one step, which the count of three below confirms.
  // A step already sees the press, drag or release of the frame it runs in.
  scene.CreateObject("Driver").AddComponent<StepProbe>().onStep = [&] { seen.push_back(stick->Direction()); };
  Frame(centre, true, 0.02f);
  Frame(centre + Vec2{0, 200}, true, 0.02f);
  Frame(centre + Vec2{0, 200}, false, 0.02f);
  ASSERT_EQ(seen.size(), 3u);
  ExpectVec(seen[0], {0, 0});
  ExpectVec(seen[1], {0, 1});
  ExpectVec(seen[2], {0, 0});
}

TEST_F(JoystickTest, ReleaseReturnsToZeroWithoutAPointerEvent) {
  Press(centre);
  Frame(centre + Vec2{100, 0}, true);
  stick->Release();
  ExpectVec(stick->Direction(), {0, 0});
  ExpectVec(HandleOffset(), {0, 0});
  Frame(centre + Vec2{0, 100}, true);  // the finger is still down on it: the next drag moves it again
  ExpectVec(stick->Direction(), {0, 0.5f});
  Lift(centre);

  // Hidden while held (the game hides it when a level ends): it lets go at the next frame.
  Press(centre);
  Frame(centre + Vec2{100, 0}, true);
  stick->gameObject().SetActive(false);
  Frame(centre + Vec2{150, 0}, true);
  ExpectVec(stick->Direction(), {0, 0});
  EXPECT_FALSE(stick->IsPressed());
  Lift(centre);
}

TEST_F(JoystickTest, PressesOffTheJoystickLeaveItAlone) {
  // 400 px from the centre on both axes, while the joystick reaches only 200.
  Press({700, 700});
  Frame(centre, true);  // sliding onto it does not take it over
  ExpectVec(stick->Direction(), {0, 0});
  EXPECT_FALSE(stick->IsPressed());
  EXPECT_FALSE(ui.PointerOverUi());
  Lift(centre);
}

TEST_F(JoystickTest, SetDirectionClampsEachComponent) {
  // (2, -3) is cut per component to (1, -1), whose length of 1.414 lies outside the circle. The
  // direction stays (1, -1), but the handle is scaled back to the rim: 100 / 1.414 = 70.71 units
  // per axis. A NaN component becomes 0 and the other one is kept.
  struct Case {
    Vec2 set, expected, handle;
  } cases[] = {
      {{0.5f, -0.25f}, {0.5f, -0.25f}, {50, -25}},
      {{2, -3}, {1, -1}, {70.7107f, -70.7107f}},  // the handle stays on the rim
      {{std::nanf(""), 0.5f}, {0, 0.5f}, {0, 50}},
      {{0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    stick->SetDirection(c.set);
    ExpectVec(stick->Direction(), c.expected);
    ExpectVec(HandleOffset(), c.handle, 1e-3f);
  }
  // It holds across frames until something else moves it.
  stick->SetDirection({-1, 0});
  Frame({700, 700}, false);
  Frame({700, 700}, false);
  ExpectVec(stick->Direction(), {-1, 0});
}

TEST_F(JoystickTest, AuthoredRadiusSetsTheTravel) {
  stick->radius = 25;  // units: 50 px
  // 25 px out of 50 gives one half at the press itself, with no drag. With half the width as the
  // radius it would be 25/200 = 0.125.
  Press(centre + Vec2{25, 0});
  ExpectVec(stick->Direction(), {0.5f, 0});
  Lift(centre);
}

TEST(Joystick, TemplatesAuthorIt) {
  RegisterUiComponents();
  RegisterInputComponents();
  Scene scene;
  TemplateFolder templates(scene);
  // The handle's path starts at the template's root, the canvas, not at the object that holds the
  // Joystick.
  templates.Write("stick.json", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick", "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
       {"type": "Joystick", "handle": "@Joystick/Handle", "radius": 50}],
     "children": [{"name": "Handle", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  UiSystem& ui = UiSystem::Install(scene);
  GameObject& root = templates.Instantiate("stick.json");
  Joystick* stick = root.FindChild("Joystick")->GetComponent<Joystick>();
  EXPECT_EQ(stick->radius, 50);
  ASSERT_NE(stick->handle(), nullptr);
  EXPECT_EQ(stick->handle()->gameObject().name(), "Handle");
  scene.input().SetPointer({295, 480}, true);
  ui.ProcessInput();
  ExpectVec(stick->Direction(), {0.5f, 0});
}

}  // namespace
