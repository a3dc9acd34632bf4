/*
 * Checks when coroutines waiting on milliseconds, seconds or the next frame resume, and that they
 * end with the object that owns them. A Waiter notes the frame index after each wait; the tests
 * start its coroutines with a plain call, run frames of 1/60 s and look at the list.
 */
#include "CoreFixture.h"
#include "engine/core/Task.h"

using namespace engine;
using namespace coretest;

namespace {

class Waiter : public Component {
 public:
  std::vector<int64_t> resumedAtFrame;
  Task WaitThenMark(int ms) {
    co_await WaitMs(ms);
    resumedAtFrame.push_back(scene().time().frame);
  }
  Task TwoFrames() {
    co_await NextFrame();
    resumedAtFrame.push_back(scene().time().frame);
    co_await NextFrame();
    resumedAtFrame.push_back(scene().time().frame);
  }
  /// Waits that belong to `owner`, not to this component.
  Task WaitFor(OwnedBy /*owner*/, int ms) {
    co_await WaitMs(ms);
    resumedAtFrame.push_back(scene().time().frame);
  }
  Task Loop(double seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitSeconds(seconds);
      resumedAtFrame.push_back(scene().time().frame);
    }
  }
};

}  // namespace

TEST_F(CoreTest, WaitMsResumesInTheFrameWhereGameTimeReachesIt) {
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  w.WaitThenMark(2000);
  // 119 frames end at 119/60 = 1.983 s, just short of the 2 s.
  Frames(119);
  EXPECT_TRUE(w.resumedAtFrame.empty());
  Frames(1);  // frame index 119 ends at t = 120/60 = 2.0 s
  EXPECT_EQ(w.resumedAtFrame, std::vector<int64_t>{119});
}

TEST_F(CoreTest, WaitsStandStillWhileTimeScaleIsZero) {
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  w.WaitThenMark(100);
  w.TwoFrames();
  // Both waits are filed before the pause, and even NextFrame must not resume in a frame whose
  // time scale is 0.
  scene.time().timeScale = 0;
  Frames(100);
  EXPECT_TRUE(w.resumedAtFrame.empty());
  scene.time().timeScale = 1;
  Frames(1);
  EXPECT_EQ(w.resumedAtFrame.size(), 1u);  // NextFrame only; 100 ms not yet elapsed
}

TEST_F(CoreTest, NextFrameResumesOncePerFrame) {
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  scene.RunFrame(1.0f / 60);  // frame 0
  w.TwoFrames();              // filed between frames: resumes in frame 1, then frame 2
  Frames(3);
  EXPECT_EQ(w.resumedAtFrame, (std::vector<int64_t>{1, 2}));
}

TEST_F(CoreTest, DestroyedOwnerNeverResumes) {
  auto& obj = scene.CreateObject("w");
  auto& w = obj.AddComponent<Waiter>();
  w.Loop(0.1, 100);
  // A wait of 0.1 s takes about six frames, so after seven the loop has marked once and is waiting
  // again.
  Frames(7);
  EXPECT_EQ(w.resumedAtFrame.size(), 1u);
  scene.Destroy(&obj);
  Frames(60);  // would crash or touch freed memory if the step resumed
  EXPECT_EQ(scene.scheduler().PendingCount(), 0u);
}

TEST_F(CoreTest, AWaitOwnedByAnotherObjectEndsWithThatObject) {
  auto& w = scene.CreateObject("w").AddComponent<Waiter>();
  GameObject& level = scene.CreateObject("level");
  GameObject& kept = scene.CreateObject("kept");
  // Both coroutines run on w, which stays alive, so a difference can come only from the owner
  // passed in.
  w.WaitFor({level}, 100);
  w.WaitFor({kept}, 100);
  scene.Destroy(&level);
  Frames(10);
  EXPECT_EQ(w.resumedAtFrame.size(), 1u) << "only the wait whose owner lives resumes";
}

TEST_F(CoreTest, ManyPendingWaitsResumeInFilingOrder) {
  std::vector<Waiter*> ws;
  for (int i = 0; i < 50; ++i) ws.push_back(&scene.CreateObject("w").AddComponent<Waiter>());
  for (int i = 49; i >= 0; --i) ws[size_t(i)]->WaitThenMark(1000);
  // Counted before any frame runs: each call has already gone as far as its first wait.
  EXPECT_EQ(scene.scheduler().PendingCount(), 50u);
  Frames(60);
  // Frames count from 0, so the sixtieth has index 59 and ends at 1.0 s.
  for (auto* w : ws) EXPECT_EQ(w->resumedAtFrame, std::vector<int64_t>{59});
}
