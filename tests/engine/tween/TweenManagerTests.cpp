#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using engine::testing::Log;
using engine::testing::Prop;
using engine::testing::Step;

TEST(TweenManager, StaleHandlesDoNothingEvenWhenTheSlotIsReused) {
  TweenManager tweens;
  Prop a, b;
  TweenHandle old = tweens.Play(a.To(1.0f, 0.1));
  tweens.Update(0.2);
  ASSERT_FALSE(tweens.IsActive(old));
  TweenHandle reused = tweens.Play(b.To(1.0f, 1.0));
  EXPECT_EQ(reused.index, old.index);
  tweens.Kill(old);
  tweens.Kill(old, true);
  EXPECT_TRUE(tweens.IsActive(reused));
  EXPECT_FALSE(tweens.IsActive(TweenHandle{}));
  tweens.Kill(TweenHandle{});
  // A tween handle does not name a sequence in the same slot, nor the other way round.
  tweens.Kill(reused);
  SequenceHandle s = tweens.Play(Sequence().AppendInterval(1));
  EXPECT_EQ(s.index, reused.index);
  tweens.Kill(TweenHandle{s.index, s.generation});
  EXPECT_TRUE(tweens.IsActive(s));
  EXPECT_FALSE(tweens.IsActive(TweenHandle{s.index, s.generation}));
}

TEST(TweenManager, KillTargetStopsTheTargetsTweensAndSequencesOnly) {
  TweenManager tweens;
  Prop hand, other;
  Log log;
  TweenHandle t1 = tweens.Play(hand.To(1.0f, 1.0).OnComplete(log.Note("t1")));
  TweenHandle t2 = tweens.Play(Tween::To(TweenTarget(&hand), hand.Get(), hand.Set(), 2.0f, 1.0).SetDelay(1));
  TweenHandle keep = tweens.Play(other.To(1.0f, 1.0));
  SequenceHandle seq = tweens.Play(Sequence().Append(other.To(5.0f, 1.0)).SetTarget(TweenTarget(&hand)));
  // Items inside a sequence belong to it: only the sequence's own target counts.
  SequenceHandle untouched = tweens.Play(Sequence().Append(hand.To(3.0f, 1.0)));
  tweens.Update(0.1);
  tweens.KillTarget(TweenTarget::Key(&hand));
  EXPECT_FALSE(tweens.IsActive(t1));
  EXPECT_FALSE(tweens.IsActive(t2));
  EXPECT_FALSE(tweens.IsActive(seq));
  EXPECT_TRUE(tweens.IsActive(keep));
  EXPECT_TRUE(tweens.IsActive(untouched));
  EXPECT_TRUE(log.lines.empty());
  tweens.KillTarget(0);  // no target matches nothing
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  // With completion, the target's tweens land on their ends.
  Prop p;
  tweens.Play(p.To(7.0f, 1.0).OnComplete(log.Note("completed")));
  tweens.KillTarget(TweenTarget::Key(&p), true);
  EXPECT_EQ(p.value, 7.0f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"completed"}));
}

TEST(TweenManager, LaterTweensOnOneValueHaveTheLastWord) {
  // A press and a release in one frame start two rotations; the release, started second, wins.
  TweenManager tweens;
  Prop angle;
  tweens.Play(angle.To(10.0f, 0.1));
  tweens.Play(angle.To(0.0f, 0.1));
  Step(tweens, 0.05, 2);
  EXPECT_EQ(angle.value, 0.0f);
}

TEST(TweenManager, ChainStartedFromOnCompleteBeginsOnTheNextUpdate) {
  TweenManager tweens;
  Prop p;
  TweenHandle second;
  int secondDone = 0;
  tweens.Play(p.To(1.0f, 0.5).SetEase(Ease::Linear).OnComplete([&] {
    second = tweens.Play(p.To(3.0f, 0.5).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; }));
  }));
  Step(tweens, 0.05, 10);
  EXPECT_TRUE(tweens.IsActive(second));
  EXPECT_EQ(p.value, 1.0f);  // played, but not advanced by the update that played it
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  tweens.Update(0.05);
  EXPECT_FLOAT_EQ(p.value, 1.2f);
  Step(tweens, 0.05, 8);
  EXPECT_EQ(secondDone, 0);
  Step(tweens, 0.05);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(p.value, 3.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, SequenceRestartingItselfFromItsLastItem) {
  // The tutorial's pattern: the last item's completion kills the running sequence (hiding the hint)
  // and plays a fresh one in its place, inside the old sequence's update.
  TweenManager tweens;
  Prop p;
  SequenceHandle current;
  int cycles = 0;
  std::function<void()> start = [&] {
    tweens.Kill(current);
    tweens.KillTarget(TweenTarget::Key(&p));
    p.value = 0;
    current = tweens.Play(Sequence()
                              .Append(p.To(1.0f, 0.2))
                              .Append(p.To(2.0f, 0.2).OnComplete([&] {
                                ++cycles;
                                start();
                              }))
                              .AppendCallback([] { ADD_FAILURE() << "ran after its sequence was killed"; }));
  };
  start();
  Step(tweens, 0.1, 4);
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(p.value, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Step(tweens, 0.1, 20);  // each new cycle starts on the update after the one that played it
  EXPECT_EQ(cycles, 6);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST(TweenManager, CallbacksMayKillAndPlayDuringUpdate) {
  TweenManager tweens;
  Prop a, b, c;
  TweenHandle hb, hc;
  std::vector<TweenHandle> played;
  // a's setter kills b (played after it) and plays many tweens, growing the slot storage mid-update.
  tweens.Play(Tween::To(
      a.Target(), a.Get(),
      [&](const float& v) {
        a.value = v;
        tweens.Kill(hb);
        for (int i = 0; i < 64; ++i) played.push_back(tweens.Play(c.To(1.0f, 10.0)));
      },
      1.0f, 1.0));
  hb = tweens.Play(b.To(1.0f, 1.0));
  // c's tween kills itself from its own setter and completes itself from its own completion.
  int cSets = 0;
  hc = tweens.Play(Tween::To(
                       c.Target(), c.Get(),
                       [&](const float& v) {
                         c.value = v;
                         ++cSets;
                         tweens.Kill(hc, true);
                       },
                       1.0f, 1.0)
                       .OnComplete([&] { ADD_FAILURE() << "completed from inside its own setter"; }));
  tweens.Update(0.1);
  EXPECT_EQ(b.writes, 0);
  EXPECT_FALSE(tweens.IsActive(hc));
  EXPECT_EQ(played.size(), 64u);
  EXPECT_EQ(cSets, 1);
  EXPECT_EQ(tweens.ActiveCount(), 1u + 64u);
  tweens.Update(0.1);
  EXPECT_EQ(cSets, 1);
  EXPECT_EQ(c.writes, 64);  // the tweens played mid-update moved on the next one
  tweens.KillAll();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, KillTargetFromInsideACallback) {
  TweenManager tweens;
  Prop a, b;
  bool bCompleted = false;
  tweens.Play(a.To(1.0f, 0.1).OnComplete([&] { tweens.KillTarget(TweenTarget::Key(&b)); }));
  tweens.Play(b.To(1.0f, 0.1).OnComplete([&] { bCompleted = true; }));
  tweens.Update(0.2);
  EXPECT_FALSE(bCompleted);
  EXPECT_EQ(b.writes, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, CapturedStateIsReleasedWhenATweenEnds) {
  TweenManager tweens;
  Prop p;
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  tweens.Play(p.To(1.0f, 0.1).OnComplete([token] {}));
  TweenHandle killed = tweens.Play(p.To(1.0f, 5.0).OnComplete([token] {}));
  token.reset();
  tweens.Update(0.2);
  EXPECT_FALSE(watch.expired());
  tweens.Kill(killed);
  EXPECT_TRUE(watch.expired());
}
