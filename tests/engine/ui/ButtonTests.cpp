#include "UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    canvas = &MakeCanvas();
    panel = &MakeImage("Panel", *canvas, {0, 0}, {300, 300});
    button = &MakeButton("Go", *panel, {0, 0});
  }
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  Button* button = nullptr;
  const Vec2 onButton{270, 480};
};

TEST_F(ButtonTest, ClicksOnReleaseOverTheSameButton) {
  Press(onButton);
  EXPECT_EQ(clicks["Go"], 0);  // not on the press
  Frame(onButton + Vec2{30, 10}, true);
  Lift(onButton + Vec2{30, 10});
  EXPECT_EQ(clicks["Go"], 1);

  // Sliding off before lifting cancels, even when the pointer comes back over the panel beneath.
  Press(onButton);
  Frame({270, 600}, true);
  Lift({270, 600});
  EXPECT_EQ(clicks["Go"], 1);

  TapWithinFrame(onButton);
  EXPECT_EQ(clicks["Go"], 2);
}

TEST_F(ButtonTest, ClickDoesNothingUnlessShownEnabledAndInteractable) {
  struct Case {
    const char* label;
    std::function<void()> spoil;
  } cases[] = {
      {"as built", [] {}},
      {"object hidden", [this] { button->gameObject().SetActive(false); }},
      {"parent hidden", [this] { panel->SetActive(false); }},
      {"not interactable", [this] { button->interactable = false; }},
      {"component disabled", [this] { button->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    button->gameObject().SetActive(true);
    panel->SetActive(true);
    button->interactable = true;
    button->SetEnabled(true);
    c.spoil();
    bool expectClick = std::string(c.label) == "as built";
    clicks["Go"] = 0;
    EXPECT_EQ(button->Click(), expectClick);  // as the headless script's "click" does
    Tap(onButton);                            // and as a finger does
    EXPECT_EQ(clicks["Go"], expectClick ? 2 : 0);
  }
}

TEST_F(ButtonTest, ButtonHiddenWhileHeldDoesNotClick) {
  Press(onButton);
  button->gameObject().SetActive(false);
  Lift(onButton);
  EXPECT_EQ(clicks["Go"], 0);
  EXPECT_FALSE(ui.PointerOverUi() && ui.PressedControl());
}

TEST_F(ButtonTest, ClickHandlerMayHideOrDestroyItsButton) {
  // The lifecycle handlers a click raises hide buttons and rebuild levels; the UI must not touch them
  // afterwards.
  button->onClick.Add(
      button, [this] { button->gameObject().SetActive(false); }, button);
  Tap(onButton);
  EXPECT_EQ(clicks["Go"], 1);
  EXPECT_FALSE(button->gameObject().activeSelf());

  Button& doomed = MakeButton("Doomed", *canvas, {0, 300});
  doomed.onClick.Add(
      &doomed, [this, &doomed] { scene.DestroyImmediate(&doomed.gameObject()); }, &doomed);
  Tap({270, 780});
  EXPECT_EQ(clicks["Doomed"], 1);
  EXPECT_EQ(ui.FindButton("Doomed"), nullptr);
  Tap({270, 780});  // nothing left there to press
}

TEST_F(ButtonTest, AButtonThatAppearsUnderAFingerTakesNoPressBegunBeforeItWasSeen) {
  // "Start" stands over "Go" and hands over to it when clicked, as the start screen does to the drawing.
  Button& start = MakeButton("Start", *panel, {0, 0});
  start.onClick.Add(
      &start,
      [this, &start] {
        start.gameObject().SetActive(false);
        button->gameObject().SetActive(true);
      },
      &start);
  struct Case {
    const char* label;
    std::function<void()> handOver;  // ends with the next press already down, in the frame Go appears
    int goClicks;
  } cases[] = {
      {"lifted and pressed again within one frame",
       [this] {
         Press(onButton);
         scene.input().BeginFrame();
         scene.input().SetPointer(onButton, false);
         scene.input().SetPointer(onButton, true);
         RunFrame();
       },
       0},
      {"Start clicked by a key in the frame a press lands",
       [this, &start] {
         scene.input().BeginFrame();
         start.Click();
         scene.input().SetPointer(onButton, true);
         RunFrame();
       },
       0},
      {"pressed on the frame after Go was drawn",
       [this] {
         Tap(onButton);
         Press(onButton);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    start.gameObject().SetActive(true);
    button->gameObject().SetActive(false);
    Lift({10, 10});  // a frame that ends with Go hidden
    clicks["Go"] = 0;
    c.handOver();
    Lift(onButton);
    EXPECT_EQ(clicks["Go"], c.goClicks);
  }
}

TEST_F(ButtonTest, FindButtonByObjectNameIncludesHiddenButtons) {
  panel->SetActive(false);
  EXPECT_EQ(ui.FindButton("Go"), button);
  EXPECT_FALSE(ui.FindButton("Go")->Click());
  EXPECT_EQ(ui.FindButton("Panel"), nullptr);  // an object of that name, but no button on it
  EXPECT_EQ(ui.FindButton("Nope"), nullptr);
  // Buttons outside any canvas are not part of the UI.
  scene.CreateObject("Loose").AddComponent<Button>();
  EXPECT_EQ(ui.FindButton("Loose"), nullptr);
}

}  // namespace
