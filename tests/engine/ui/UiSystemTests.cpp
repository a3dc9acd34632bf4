#include "UiFixture.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

class UiHitTest : public UiTest {};

std::string NameAt(UiSystem& ui, Vec2 p) {
  GameObject* o = ui.Raycast(p);
  return o ? o->name() : "-";
}

TEST_F(UiHitTest, LaterSiblingsAndChildrenAreOnTop) {
  GameObject& canvas = MakeCanvas();
  // Screen centre is (270, 480). "Back" spans 170..370; its child sits at its right half; "Front", a later
  // sibling, overlaps the child's right part.
  GameObject& back = MakeImage("Back", canvas, {0, 0}, {200, 200});
  MakeImage("BackChild", back, {50, 0}, {100, 100});
  MakeImage("Front", canvas, {120, 0}, {100, 100});
  struct {
    Vec2 at;
    const char* top;
  } cases[] = {
      {{200, 480}, "Back"},  {{300, 480}, "BackChild"},  // a child over its parent
      {{350, 480}, "Front"},                             // a later sibling over the earlier one's child
      {{410, 480}, "Front"}, {{100, 480}, "-"},          // off every image
      {{370, 580}, "Back"},                              // on the edge counts
  };
  for (const auto& c : cases) EXPECT_EQ(NameAt(ui, c.at), c.top) << c.at.x << "," << c.at.y;
}

TEST_F(UiHitTest, HiddenDisabledAndPassThroughGraphicsAreNotHit) {
  GameObject& canvas = MakeCanvas();
  MakeImage("Floor", canvas, {0, 0}, {400, 400});
  GameObject& hiddenPanel = MakeImage("HiddenPanel", canvas, {0, 0}, {100, 100});
  GameObject& shownChild = MakeImage("ChildOfHidden", hiddenPanel, {0, 0}, {50, 50});
  hiddenPanel.SetActive(false);
  GameObject& disabled = MakeImage("Disabled", canvas, {-150, 0}, {50, 50});
  disabled.GetComponent<UiImage>()->SetEnabled(false);
  GameObject& glass = MakeImage("Glass", canvas, {150, 0}, {50, 50});
  glass.GetComponent<UiImage>()->raycastTarget = false;
  GameObject& popup = MakeImage("Popup", canvas, {0, 150}, {50, 50});
  popup.transform().SetLocalScale({0, 0, 0});  // a popup about to scale in

  EXPECT_EQ(NameAt(ui, {270, 480}), "Floor");
  EXPECT_EQ(NameAt(ui, {120, 480}), "Floor");
  EXPECT_EQ(NameAt(ui, {420, 480}), "Floor");
  EXPECT_EQ(NameAt(ui, {270, 630}), "Floor");

  hiddenPanel.SetActive(true);
  EXPECT_EQ(NameAt(ui, {270, 480}), "ChildOfHidden");
  shownChild.SetActive(false);
  EXPECT_EQ(NameAt(ui, {270, 480}), "HiddenPanel");
  popup.transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(NameAt(ui, {270, 630}), "Popup");

  // A whole canvas switched off takes its controls with it.
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(NameAt(ui, {270, 480}), "-");
}

TEST_F(UiHitTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  GameObject& overlay = MakeCanvas({540, 960}, -1, 5);
  overlay.SetName("Overlay");
  MakeImage("OverlayImage", overlay, {0, 0}, {100, 100});
  GameObject& base = MakeCanvas({540, 960}, -1, 0);
  MakeImage("BaseImage", base, {0, 0}, {300, 300});
  EXPECT_EQ(NameAt(ui, {270, 480}), "OverlayImage");
  EXPECT_EQ(NameAt(ui, {150, 480}), "BaseImage");
  overlay.GetComponent<Canvas>()->sortOrder = -1;
  EXPECT_EQ(NameAt(ui, {270, 480}), "BaseImage");
}

TEST_F(UiHitTest, TurnedRectIsHitWhereItIsDrawn) {
  GameObject& canvas = MakeCanvas();
  GameObject& bar = MakeImage("Bar", canvas, {0, 0}, {200, 20});
  EXPECT_EQ(NameAt(ui, {350, 480}), "Bar");
  EXPECT_EQ(NameAt(ui, {270, 560}), "-");
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(NameAt(ui, {350, 480}), "-");
  EXPECT_EQ(NameAt(ui, {270, 560}), "Bar");
}

class UiPointerTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = &MakeCanvas();
    button = &MakeButton("Go", *canvas, {0, 0});
    probe = &scene.CreateObject("Probe").AddComponent<StepProbe>();
    probe->onStep = [this] {
      const Input& in = scene.input();
      if (in.PointerWentDown() || in.PointerHeld() || in.PointerWentUp()) ++gameSawPointer;
    };
  }
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  StepProbe* probe = nullptr;
  int gameSawPointer = 0;  // physics steps in which game code saw the pointer pressed, held or released
};

TEST_F(UiPointerTest, PressOnControlIsHiddenFromTheGameUntilAStepHasSeenItsRelease) {
  const Vec2 onButton{270, 480}, offButton{270, 100};
  Press(onButton);
  EXPECT_TRUE(ui.PointerOverUi());
  Frame({400, 900}, true);  // sliding off keeps the press with the UI
  EXPECT_TRUE(ui.PointerOverUi());
  Lift({400, 900});
  EXPECT_TRUE(ui.PointerOverUi());  // the release frame's steps still count it as the UI's
  Frame(offButton, false);
  EXPECT_FALSE(ui.PointerOverUi());
  EXPECT_GE(scene.time().steps, 2);
  EXPECT_EQ(gameSawPointer, 0);

  Press(offButton);
  EXPECT_FALSE(ui.PointerOverUi());
  Frame(onButton, true);  // a press that began on the game stays with the game
  EXPECT_FALSE(ui.PointerOverUi());
  Lift(onButton);
  EXPECT_EQ(clicks["Go"], 0);
  EXPECT_GT(gameSawPointer, 0);
}

TEST_F(UiPointerTest, QuickTapInAFrameWithoutStepsStillCoversTheNextStep) {
  // Half-step frames: the first has no physics step, the second has one, which is the step that would see the
  // tap's edges.
  bool rawDownSeen = false;
  probe->onStep = [&] {
    rawDownSeen = scene.input().RawPointerWentDown();
    gameSawPointer += scene.input().PointerWentDown();
  };
  TapWithinFrame({270, 480}, 0.01f);
  EXPECT_EQ(scene.time().steps, 0);
  EXPECT_EQ(clicks["Go"], 1);
  scene.input().BeginFrame();
  RunFrame(0.01f);
  EXPECT_EQ(scene.time().steps, 1);
  EXPECT_TRUE(rawDownSeen);
  EXPECT_EQ(gameSawPointer, 0);
  scene.input().BeginFrame();
  ui.ProcessInput();
  EXPECT_FALSE(ui.PointerOverUi());
}

TEST_F(UiPointerTest, ControlKeepsThePressOverOtherControls) {
  // A press captured by "Go" and released over "Other" clicks neither.
  MakeButton("Other", *canvas, {0, 200});
  Press({270, 480});
  Frame({270, 680}, true);
  Lift({270, 680});
  EXPECT_EQ(clicks["Go"], 0);
  EXPECT_EQ(clicks["Other"], 0);
  EXPECT_EQ(ui.PressedControl(), nullptr);
}

}  // namespace
