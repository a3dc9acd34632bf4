/*
 * Pins down how a sequence arranges tweens, intervals and callbacks on one timeline and how a
 * TweenManager plays, loops and kills it. The tests build a Sequence, hand it to Play and move
 * time on with Update or Step, so the expected values follow from arithmetic on the timeline. Prop
 * holds the animated value and counts its reads and writes, which shows when an item was really
 * reached. Log records the order in which actions ran.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TweenFixture.h"
#include "engine/tween/TweenManager.h"

using namespace engine;
using engine::testing::Log;
using engine::testing::Prop;
using engine::testing::Step;

TEST(Sequence, PlaysItemsInOrderCarryingOvershoot) {
  TweenManager tweens;
  Prop p;
  Log log;
  SequenceHandle h =
      tweens.Play(Sequence()
                      .Append(p.To(1.0f, 0.5).SetEase(Ease::Linear).OnComplete(log.Note("first")))
                      .AppendCallback(log.Note("callback"))
                      .Append(p.To(3.0f, 0.5).SetEase(Ease::Linear).OnComplete(log.Note("second")))
                      .OnComplete(log.Note("sequence")));
  // Passes the first item's end at 0.5 s in a single update. The remaining 0.1 s is a fifth of the
  // second item, which adds (3 - 1) * 0.2 = 0.4 to its start of 1.
  tweens.Update(0.6);
  // The first item ended 0.1 s into the frame; the second read 1 as its start and ran 0.1 s.
  EXPECT_FLOAT_EQ(p.value, 1.4f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first", "callback"}));
  // Three steps only reach 0.9 s of a 1 s timeline, so the handle must still be active. The fourth
  // ends the last item and then the sequence, in that order.
  Step(tweens, 0.1, 3);
  EXPECT_TRUE(tweens.IsActive(h));
  Step(tweens, 0.1);
  EXPECT_EQ(p.value, 3.0f);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
  EXPECT_FALSE(tweens.IsActive(h));
}

TEST(Sequence, ItemsReadTheirStartValueWhenReached) {
  TweenManager tweens;
  Prop p;
  tweens.Play(Sequence().AppendInterval(0.5).Append(p.To(10.0f, 1.0).SetEase(Ease::Linear)));
  Step(tweens, 0.1, 4);
  EXPECT_EQ(p.reads, 0);
  // Changed at 0.4 s, before the interval is over. The tween must run from 6 to 10, so halfway is
  // 8; a start value captured by Play would have been 0 and given 5.
  p.value = 6;
  Step(tweens, 0.1, 6);  // 0.5 s into the tween
  EXPECT_EQ(p.reads, 1);
  EXPECT_FLOAT_EQ(p.value, 8);
}

TEST(Sequence, DelayOfAnItemIsAPauseBeforeIt) {
  // As the tutorial swipe uses it: hidden for 1 s, then an instant tween whose completion shows the hand.
  TweenManager tweens;
  Prop angle, pos;
  bool shown = false;
  tweens.Play(Sequence()
                  .Append(angle.To(0.0f, 0.0).SetDelay(1.0).OnComplete([&] { shown = true; }))
                  .Append(angle.To(10.0f, 0.3))
                  .Append(pos.To(5.0f, 0.7).SetEase(Ease::InQuad)));
  // 19 steps make 0.95 s, just inside the delay; the next one reaches 1 s, where the instant tween
  // both starts and completes.
  Step(tweens, 0.05, 19);
  EXPECT_FALSE(shown);
  Step(tweens, 0.05);
  EXPECT_TRUE(shown);
  Step(tweens, 0.05, 5);
  EXPECT_LT(angle.value, 10.0f);
  EXPECT_EQ(pos.reads, 0);
  Step(tweens, 0.05);  // 1.3 s: the tilt ends and the swipe starts from where the hand is
  EXPECT_EQ(angle.value, 10.0f);
  EXPECT_EQ(pos.reads, 1);
  // The swipe spans 1.3 s to 2 s. Thirteen steps stop at 1.95 s and the last one lands on the end.
  Step(tweens, 0.05, 13);
  EXPECT_LT(pos.value, 5.0f);
  Step(tweens, 0.05);
  EXPECT_EQ(pos.value, 5.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// A joined item shares the start of the one before it, and the next Append waits for the longer of
// the two. Here a fills 0 to 1 s, b fills 0 to 2 s and c fills 2 to 3 s, so at 2.5 s c is halfway.
TEST(Sequence, JoinStartsWithTheItemBefore) {
  TweenManager tweens;
  Prop a, b, c;
  Sequence s;
  s.Append(a.To(1.0f, 1.0).SetEase(Ease::Linear)).Join(b.To(1.0f, 2.0).SetEase(Ease::Linear));
  s.Append(c.To(1.0f, 1.0).SetEase(Ease::Linear));
  EXPECT_DOUBLE_EQ(s.Duration(), 3.0);
  tweens.Play(std::move(s));
  tweens.Update(0.5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_FLOAT_EQ(b.value, 0.25f);
  tweens.Update(2.0);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(b.value, 1.0f);
  EXPECT_FLOAT_EQ(c.value, 0.5f);
}

TEST(Sequence, RestartLoopsRewindAndRunActionsEachTime) {
  TweenManager tweens;
  Prop a, b;
  int calls = 0, completions = 0;
  tweens.Play(Sequence()
                  .Append(a.To(1.0f, 1.0).SetEase(Ease::Linear))
                  .AppendCallback([&] { ++calls; })
                  .Append(b.To(1.0f, 1.0).SetEase(Ease::Linear))
                  .SetLoops(3)
                  .OnComplete([&] { ++completions; }));
  tweens.Update(2.5);  // into the second loop: b rewound to 0 and not reached yet
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a.reads, 1);  // start values are read once and reused by later loops
  // Adds 3.5 s to the 2.5 s already played. The callback runs once per loop, but OnComplete waits
  // for the last loop.
  Step(tweens, 0.5, 7);   // 6 s: the end of the third loop
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(b.value, 1.0f);
}

// One pass takes 2 s, so odd passes run forward and even ones back. At 2.5 s the timeline stands
// at 1.5 s, and at 3.5 s it stands at 0.5 s. The callback sits at 1 s and must be skipped on the
// way back, otherwise the count would already be 2 there.
TEST(Sequence, YoyoLoopsPlayBackWithoutActions) {
  TweenManager tweens;
  Prop a, b;
  int calls = 0;
  tweens.Play(Sequence()
                  .Append(a.To(1.0f, 1.0).SetEase(Ease::Linear))
                  .AppendCallback([&] { ++calls; })
                  .Append(b.To(1.0f, 1.0).SetEase(Ease::Linear))
                  .SetLoops(-1, LoopType::Yoyo));
  tweens.Update(2.5);  // half a second back from the end
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  tweens.Update(1.0);  // 3.5 s
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(calls, 1);
  tweens.Update(1.0);  // 4.5 s: forward again, past the callback a second time
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  // Reaches 5.5 s, which is 1.5 s into the third pass.
  tweens.Update(1.0);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST(Sequence, KillWithoutCompleteStopsItWhereItIs) {
  TweenManager tweens;
  Prop p;
  Log log;
  SequenceHandle h = tweens.Play(Sequence()
                                     .Append(p.To(1.0f, 1.0).SetEase(Ease::Linear))
                                     .AppendCallback(log.Note("callback"))
                                     .OnComplete(log.Note("sequence")));
  tweens.Update(0.5);
  tweens.Kill(h);
  // Goes well past the 1 s end, so a sequence that was still running would move the value and log
  // its actions.
  Step(tweens, 1.0, 2);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(tweens.IsActive(h));
}

TEST(Sequence, KillWithCompletePlaysOutTheRestInOrder) {
  TweenManager tweens;
  Prop a, b;
  Log log;
  SequenceHandle h = tweens.Play(Sequence()
                                     .Append(a.To(1.0f, 1.0).OnComplete(log.Note("a")))
                                     .AppendCallback(log.Note("callback"))
                                     .Append(b.To(2.0f, 1.0).SetLoops(-1).OnComplete(log.Note("b")))
                                     .AppendCallback(log.Note("after the endless tween"))
                                     .OnComplete(log.Note("sequence")));
  tweens.Update(0.5);
  // Completing has to get past an item that never ends by itself: b lands on the end of one loop,
  // its completion runs, and the items after it still follow.
  tweens.Kill(h, true);
  EXPECT_EQ(a.value, 1.0f);
  EXPECT_EQ(b.value, 2.0f);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"a", "callback", "b", "after the endless tween", "sequence"}));
}

TEST(Sequence, AnEndlessItemMakesTheTimelineEndless) {
  Prop p;
  EXPECT_EQ(Sequence().Append(p.To(1.0f, 1.0).SetLoops(-1)).Duration(),
            std::numeric_limits<double>::infinity());
  // The delay counts once, not per loop: 0.5 + 3 * 1 + 1 = 4.5.
  EXPECT_DOUBLE_EQ(Sequence().Append(p.To(1.0f, 1.0).SetLoops(3).SetDelay(0.5)).AppendInterval(1).Duration(),
                   4.5);
}

// Even with endless loops, a timeline of no length must finish instead of looping forever. An
// update of zero time does not count as its first.
TEST(Sequence, EmptySequenceCompletesOnItsFirstUpdate) {
  TweenManager tweens;
  bool completed = false;
  SequenceHandle h = tweens.Play(Sequence().SetLoops(-1).OnComplete([&] { completed = true; }));
  tweens.Update(0);
  EXPECT_TRUE(tweens.IsActive(h));
  tweens.Update(0.016);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tweens.IsActive(h));
}

TEST(Sequence, DeadItemTargetKillsTheWholeSequence) {
  TweenManager tweens;
  Prop first, second;
  Log log;
  SequenceHandle h = tweens.Play(Sequence()
                                     .Append(first.To(1.0f, 1.0))
                                     .Append(second.To(1.0f, 1.0))
                                     .AppendCallback(log.Note("callback"))
                                     .OnComplete(log.Note("sequence")));
  tweens.Update(0.5);
  second.alive = false;
  tweens.Update(1.0);  // reaches the dead item
  EXPECT_FALSE(tweens.IsActive(h));
  EXPECT_EQ(first.value, 1.0f);
  // Liveness is checked before the start value is read, so a dead item's getter and setter are not
  // called.
  EXPECT_EQ(second.reads + second.writes, 0);
  tweens.Update(5.0);
  EXPECT_TRUE(log.lines.empty());
  // The sequence's own target is checked the same way.
  Prop owner;
  // The item's own target is alive here and would pull the value from 1 towards 0, so an unchanged
  // 1 shows that the owner alone stopped it.
  SequenceHandle g = tweens.Play(Sequence().Append(first.To(0.0f, 1.0)).SetTarget(owner.Target()));
  owner.alive = false;
  tweens.Update(0.1);
  EXPECT_FALSE(tweens.IsActive(g));
  EXPECT_EQ(first.value, 1.0f);
}
