/*
 * Covers a single tween from building to its end: timing, easing, delays, loops, killing, dead
 * targets and the value types it can animate. Most tests build a tween with Prop::To, which wires
 * in counting getters and setters, then play it on a fresh TweenManager and advance it with Step.
 * The start value is read when the tween really starts, and the end value is written exactly,
 * which is why final values are compared with EXPECT_EQ. Settings are checked while the tween is
 * built, before any manager sees it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "TweenFixture.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using engine::testing::Prop;
using engine::testing::Step;

TEST(Tween, CompletesOnTheFrameItsDurationIsReachedDespiteFloatSteps) {
  struct Case {
    double duration;
    float dt;
    int frames;
  };
  // Float frame times whose sums fall a hair short of the duration (0.1f * 3 < 0.3f, 0.02f * 25 < 0.5).
  for (Case c : {Case{0.5, 0.05f, 10}, Case{0.3f, 0.1f, 3}, Case{0.5, 0.02f, 25}, Case{0.7f, 0.07f, 10},
                 Case{1.0, 1.0f / 60, 60}}) {
    SCOPED_TRACE(::testing::Message() << c.duration << " s in steps of " << c.dt);
    TweenManager tweens;
    Prop p;
    int completions = 0;
    TweenHandle h =
        tweens.Play(p.To(1.0f, c.duration).SetEase(Ease::Linear).OnComplete([&] { ++completions; }));
    // Stops one frame short. Whatever tolerance absorbs the rounding must stay smaller than a
    // frame, or the tween would complete here already.
    Step(tweens, c.dt, c.frames - 1);
    EXPECT_TRUE(tweens.IsActive(h));
    EXPECT_EQ(completions, 0);
    EXPECT_LT(p.value, 1.0f);
    Step(tweens, c.dt);
    EXPECT_FALSE(tweens.IsActive(h));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.value, 1.0f);  // exactly the end value
    // Further updates must not run the completion again.
    Step(tweens, c.dt, 5);
    EXPECT_EQ(completions, 1);
  }
}

TEST(Tween, FollowsItsEaseAndDefaultsToOutQuad) {
  TweenManager tweens;
  Prop a, b;
  tweens.Play(a.To(10.0f, 1.0));
  tweens.Play(b.To(10.0f, 1.0).SetEase(Ease::InQuad));
  Step(tweens, 0.25);
  // OutQuad at a quarter gives 1 - 0.75 * 0.75 = 0.4375, so a stands at 4.375 while the InQuad
  // tween is only at 0.625.
  EXPECT_FLOAT_EQ(a.value, 10 * EaseValue(Ease::OutQuad, 0.25f));
  EXPECT_FLOAT_EQ(b.value, 10 * 0.0625f);
}

TEST(Tween, ReadsItsStartValueWhenTheDelayEnds) {
  TweenManager tweens;
  Prop p;
  p.value = 2;
  tweens.Play(p.To(12.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.5));
  Step(tweens, 0.1, 4);
  EXPECT_EQ(p.reads, 0);
  EXPECT_EQ(p.writes, 0);
  p.value = 4;        // moved by someone else during the delay: the tween starts from here
  Step(tweens, 0.1);  // 0.5 s: delay over
  EXPECT_EQ(p.reads, 1);
  EXPECT_FLOAT_EQ(p.value, 4);
  // Halfway from 4 to 12 is 8. Had the 2 from before the delay been kept as the start, this would
  // be 7.
  Step(tweens, 0.1, 5);
  EXPECT_FLOAT_EQ(p.value, 8);
  Step(tweens, 0.1, 5);
  EXPECT_EQ(p.value, 12);
  EXPECT_EQ(p.reads, 1);
}

// Time beyond a delay or a loop's end is not lost. After 0.4 s the delayed tween has used 0.3 s
// waiting and 0.1 s moving, so it stands at 1; after 0.6 s the other is 0.1 s into a 0.5 s loop, a
// fifth of the way to 10.
TEST(Tween, OvershootOfADelayOrALoopCarriesOn) {
  TweenManager tweens;
  Prop delayed, looped;
  tweens.Play(delayed.To(10.0f, 1.0).SetEase(Ease::Linear).SetDelay(0.3));
  tweens.Play(looped.To(10.0f, 0.5).SetEase(Ease::Linear).SetLoops(3));
  Step(tweens, 0.4);
  EXPECT_FLOAT_EQ(delayed.value, 1);  // 0.1 s into the tween
  Step(tweens, 0.2);                  // 0.6 s: 0.1 s into the second loop
  EXPECT_FLOAT_EQ(looped.value, 2);
}

TEST(Tween, LoopsRestartOrYoyo) {
  struct Case {
    LoopType type;
    Ease ease;
    double time;
    float expected;
  };
  // One loop is 1 s from 0 to 10, looping forever.
  const Case cases[] = {
      {LoopType::Restart, Ease::Linear, 1.25, 2.5f}, {LoopType::Yoyo, Ease::Linear, 1.25, 7.5f},
      {LoopType::Yoyo, Ease::InQuad, 1.5, 2.5f},  // coming back along the curve reversed
      {LoopType::Yoyo, Ease::InQuad, 1.75, 0.625f},  {LoopType::Yoyo, Ease::Linear, 2.25, 2.5f},  // out again
      {LoopType::Yoyo, Ease::Linear, 3.75, 2.5f},
  };
  // A returning loop runs the eased curve backwards instead of easing afresh from the far end.
  // With InQuad at 1.75 s the position is 0.25, giving 10 * 0.0625 = 0.625; easing afresh would
  // give 10 - 10 * 0.5625 = 4.375.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << EaseName(c.ease) << " at " << c.time << " s");
    TweenManager tweens;
    Prop p;
    tweens.Play(p.To(10.0f, 1.0).SetEase(c.ease).SetLoops(-1, c.type));
    Step(tweens, c.time / 10, 10);
    EXPECT_NEAR(p.value, c.expected, 1e-4f);
  }
}

// An odd number of loops ends on the way out, at 5, and an even number ends on the way back, at
// the start value 1. With ten steps per loop, the completion must come on the last step and no
// sooner.
TEST(Tween, FiniteYoyoEndsWhereItsLastLoopEnds) {
  for (int loops : {1, 2, 3, 4}) {
    TweenManager tweens;
    Prop p;
    p.value = 1;
    int completions = 0;
    tweens.Play(p.To(5.0f, 0.5).SetLoops(loops, LoopType::Yoyo).OnComplete([&] { ++completions; }));
    Step(tweens, 0.05, 10 * loops - 1);
    EXPECT_EQ(completions, 0) << loops;
    Step(tweens, 0.05);
    EXPECT_EQ(completions, 1) << loops;
    EXPECT_EQ(p.value, loops % 2 ? 5.0f : 1.0f) << loops;
  }
}

TEST(Tween, EndlessLoopsNeverComplete) {
  TweenManager tweens;
  Prop p;
  bool completed = false;
  TweenHandle h =
      tweens.Play(p.To(1.0f, 0.1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; }));
  // Runs 100 s in small frames, about a thousand loops, and then 10,000 loops in a single update.
  // Neither may finish the tween.
  Step(tweens, 1.0 / 60, 6000);
  Step(tweens, 1000.0);
  EXPECT_TRUE(tweens.IsActive(h));
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST(Tween, ZeroTimeChangesNothing) {
  TweenManager tweens;
  Prop p;
  bool completed = false;
  tweens.Play(p.To(1.0f, 0.0).OnComplete([&] { completed = true; }));
  // Zero, negative and NaN times must be ignored entirely: even a tween of no duration does not
  // read its start value.
  tweens.Update(0);
  tweens.Update(-1);
  tweens.Update(std::nan(""));
  EXPECT_EQ(p.reads + p.writes, 0);
  EXPECT_FALSE(completed);
  // A tween of no duration lands on its end on the first real update.
  tweens.Update(0.001);
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_TRUE(completed);
}

TEST(Tween, KillWithoutCompleteLeavesTheValueAndCallsNothing) {
  TweenManager tweens;
  Prop p;
  bool completed = false;
  TweenHandle h = tweens.Play(p.To(10.0f, 1.0).SetEase(Ease::Linear).OnComplete([&] { completed = true; }));
  Step(tweens, 0.25);
  // Remembered so that the later steps, which go far past the 1 s duration, can show that the
  // setter is no longer called.
  int writes = p.writes;
  tweens.Kill(h);
  EXPECT_FALSE(tweens.IsActive(h));
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  Step(tweens, 1.0, 3);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tween, KillWithCompleteJumpsToTheEndOnce) {
  TweenManager tweens;
  Prop waiting, looping;
  int completions = 0;
  // Still in its delay: it starts (reads its start value) and lands on the end.
  TweenHandle a = tweens.Play(waiting.To(3.0f, 1.0).SetDelay(5).OnComplete([&] { ++completions; }));
  // Endless: the end of the loop it is in (going back, so the start value).
  TweenHandle b =
      tweens.Play(looping.To(3.0f, 1.0).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; }));
  // At 1.5 s the first tween is still in its 5 s delay, and the second is halfway back on its
  // second loop.
  Step(tweens, 1.5);
  tweens.Kill(a, true);
  tweens.Kill(b, true);
  // The handle is stale by now, so the completion must not run a second time.
  tweens.Kill(a, true);
  EXPECT_EQ(waiting.value, 3.0f);
  EXPECT_EQ(looping.value, 0.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Tween, DeadTargetIsDroppedWithoutSettingOrCompleting) {
  TweenManager tweens;
  Prop p;
  bool completed = false;
  TweenHandle h = tweens.Play(p.To(10.0f, 1.0).OnComplete([&] { completed = true; }));
  Step(tweens, 0.5);
  int writes = p.writes;
  p.alive = false;
  // Would carry the tween to 1.1 s, past its end, so only the liveness check keeps it from writing
  // and completing.
  Step(tweens, 0.6);
  EXPECT_EQ(p.writes, writes);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tweens.IsActive(h));
  // Completing a dead target's tween is only a kill.
  Prop q;
  TweenHandle k = tweens.Play(q.To(1.0f, 1.0).OnComplete([&] { completed = true; }));
  q.alive = false;
  tweens.Kill(k, true);
  EXPECT_EQ(q.reads + q.writes, 0);
  EXPECT_FALSE(completed);
}

// The default TweenTarget ties these tweens to no object, so they run without a liveness check.
// After a quarter of the time v2.y is -4 * 0.25 = -1 and v3.z is 1 - 0.25 = 0.75, while the red
// channel stays at 1 because its start and end are equal.
TEST(Tween, AnimatesVectorsAndColoursPerComponent) {
  TweenManager tweens;
  Vec2 v2{0, 0};
  Vec3 v3{1, 1, 1};
  Color c{1, 1, 1, 0};
  tweens.Play(Tween::To(
                  TweenTarget(), [&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2{2, -4}, 1.0)
                  .SetEase(Ease::Linear));
  tweens.Play(Tween::To(
                  TweenTarget(), [&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{0, 0, 0}, 1.0)
                  .SetEase(Ease::Linear));
  tweens.Play(Tween::To(
                  TweenTarget(), [&] { return c; }, [&](const Color& v) { c = v; }, Color{1, 1, 1, 1}, 1.0)
                  .SetEase(Ease::Linear));
  Step(tweens, 0.25);
  EXPECT_FLOAT_EQ(v2.x, 0.5f);
  EXPECT_FLOAT_EQ(v2.y, -1.0f);
  EXPECT_FLOAT_EQ(v3.z, 0.75f);
  EXPECT_FLOAT_EQ(c.a, 0.25f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  Step(tweens, 0.75);
  EXPECT_EQ(v2, (Vec2{2, -4}));
  EXPECT_EQ(v3, Vec3::Zero());
  EXPECT_EQ(c, (Color{1, 1, 1, 1}));
}

TEST(Tween, RotationsTakeTheShortestWay) {
  // 350 to 10 degrees about z must pass through 0, never through 180.
  TweenManager tweens;
  Vec3 euler{0, 0, 350};
  Quat q = Quat::Euler(0, 0, 350);
  tweens.Play(
      Tween::RotateEuler(
          TweenTarget(), [&] { return euler; }, [&](const Vec3& v) { euler = v; }, Vec3{0, 0, 10}, 1.0)
          .SetEase(Ease::Linear));
  tweens.Play(Tween::To(
                  TweenTarget(), [&] { return q; }, [&](const Quat& v) { q = v; }, Quat::Euler(0, 0, 10), 1.0)
                  .SetEase(Ease::Linear));
  for (int i = 1; i <= 20; ++i) {
    tweens.Update(0.05);
    SCOPED_TRACE(i);
    // WrapAngle makes 350 and -10 read alike, so the bound holds for the short way across zero,
    // whether or not the raw angle passes 360. Going the long way would break it on the first
    // step.
    EXPECT_LE(std::fabs(WrapAngle(euler.z)), 10.001f);
    EXPECT_LE(Angle(q, Quat::Identity()), 10.01f);
    if (i == 10) {
      EXPECT_NEAR(WrapAngle(euler.z), 0, 1e-3f);
      EXPECT_NEAR(Angle(q, Quat::Identity()), 0, 0.05f);
    }
  }
  // The last write is the requested end itself, not an equal angle such as 370.
  EXPECT_EQ(euler, (Vec3{0, 0, 10}));
  EXPECT_EQ(q, Quat::Euler(0, 0, 10));
}

// Axes are resolved independently, so one may turn backwards while another turns forwards.
// Halfway, x has gone -15 of -30 degrees, y -80 of -160 and z 45 of 90.
TEST(Tween, EulerRotationTurnsEachAxisItsOwnShortestWay) {
  TweenManager tweens;
  Vec3 euler{10, 100, 0};
  tweens.Play(
      Tween::RotateEuler(
          TweenTarget(), [&] { return euler; }, [&](const Vec3& v) { euler = v; }, Vec3{340, 300, 90}, 1.0)
          .SetEase(Ease::Linear));
  tweens.Update(0.5);
  EXPECT_NEAR(euler.x, -5, 1e-4f);  // 10 -> -20
  EXPECT_NEAR(euler.y, 20, 1e-4f);  // 100 -> 300 is 200 forward or 160 back: back is shorter
  EXPECT_NEAR(euler.z, 45, 1e-4f);
}

TEST(Tween, InvalidSettingsAreRejectedWithTheirName) {
  Prop p;
  // Returns the exception's text, or "no error" when nothing was thrown. That fallback contains
  // none of the names searched for, so a setting accepted by mistake fails its check too.
  auto message = [](auto&& make) {
    try {
      make();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([&] { p.To(1, -1); }).find("duration"), std::string::npos);
  EXPECT_NE(message([&] { p.To(1, INFINITY); }).find("duration"), std::string::npos);
  EXPECT_NE(message([&] { p.To(1, 1).SetDelay(-0.5); }).find("delay"), std::string::npos);
  EXPECT_NE(message([&] { p.To(1, 1).SetLoops(0); }).find("loops"), std::string::npos);
  // -1 is the one negative count allowed, meaning endless; -2 must not be taken for the same.
  EXPECT_NE(message([&] { p.To(1, 1).SetLoops(-2); }).find("loops"), std::string::npos);
  EXPECT_NE(message([&] { Sequence().AppendInterval(-1); }).find("interval"), std::string::npos);
  EXPECT_NE(message([&] { Sequence().SetLoops(0); }).find("loops"), std::string::npos);
}
