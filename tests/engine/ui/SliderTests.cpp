/*
 * Checks how a slider keeps its value in range, reports changes, sizes its fill and follows the
 * pointer. SetUp builds a slider with a stretched fill child, and its change handler appends each
 * reported value to a list that a test can clear and compare. The canvas has no scaler, so canvas
 * units equal pixels.
 */
#include "UiFixture.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace uitest;

namespace {

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& canvas = MakeCanvas();
    // 200 wide, centred: x 170..370.
    GameObject& o = MakeImage("Ink", canvas, {0, 0}, {200, 20});
    slider = &o.AddComponent<Slider>();
    RectTransform& fill = MakeRect("Fill", o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    fill.gameObject().AddComponent<UiImage>();
    slider->SetFillRect(&fill);
    slider->onValueChanged.Add(
        slider, [this](float v) { changes.push_back(v); }, slider);
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysInRange) {
  struct Case {
    float min, max, set, expected;
  } cases[] = {
      {0, 1, 0.25f, 0.25f}, {0, 1, -3, 0}, {0, 1, 7, 1}, {2, 5, 0, 2}, {2, 5, 5, 5}, {-1, -1, 4, -1},
  };
  // The rows share one slider, so each starts from the range the last one left: going from 0..1 to
  // 2..5, the new minimum passes the old maximum before the new maximum is set.
  for (const Case& c : cases) {
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
  }
  slider->SetValue(std::nanf(""));
  slider->SetValue(INFINITY);
  EXPECT_EQ(slider->value(), -1);
}

TEST_F(SliderTest, NarrowingTheRangeClampsTheValueAndReports) {
  slider->SetMaxValue(3.5f);  // how the ink gauge is refilled
  slider->SetValue(3.5f);
  // Drops the reports from the two calls above, so the later comparisons start from the narrowing.
  changes.clear();
  slider->SetMaxValue(2);
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(changes, std::vector<float>{2});
  slider->SetMaxValue(-1);  // below the minimum: the minimum follows, the range stays the right way round
  EXPECT_EQ(slider->minValue(), -1);
  EXPECT_EQ(slider->value(), -1);
  slider->SetMinValue(4);
  EXPECT_EQ(slider->maxValue(), 4);
  EXPECT_EQ(slider->value(), 4);
  EXPECT_EQ(changes, (std::vector<float>{2, -1, 4}));
  changes.clear();
  slider->SetValue(4);  // no change, no report
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, FillShowsTheValue) {
  slider->SetMaxValue(4);
  slider->SetValue(1);
  RectTransform& fill = *slider->fillRect();
  // 1 in 0..4 is a quarter: 50 of 200 pixels, with the left edge staying at 170.
  ExpectRect(fill.ComputeScreenRect(), 170, 470, 50, 20);
  slider->SetValue(4);
  ExpectRect(fill.ComputeScreenRect(), 170, 470, 200, 20);
  slider->SetValue(0);
  EXPECT_EQ(fill.ComputeScreenRect().w, 0);
}

TEST_F(SliderTest, DraggingSetsTheValueOnlyWhenInteractable) {
  slider->SetMaxValue(10);
  Press({220, 480});
  // (220 - 170) / 200 = 0.25 of 0..10, set by the press itself before any movement.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
  Frame({500, 480}, true);  // past the right end
  EXPECT_EQ(slider->value(), 10);
  Lift({500, 480});

  slider->interactable = false;
  slider->SetValue(5);
  // The left end would give 0 if the press counted, so a value still at 5 shows it was ignored.
  Press({170, 480});
  EXPECT_TRUE(ui.PointerOverUi());  // still catches the press, so nothing is drawn beneath it
  EXPECT_EQ(slider->value(), 5);
  Lift({170, 480});
}

}  // namespace
