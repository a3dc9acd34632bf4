#include <algorithm>
#include <functional>
#include <regex>

#include "CoreFixture.h"

using namespace engine;
using namespace coretest;
using Strings = std::vector<std::string>;

TEST_F(CoreTest, CallbacksRunInFrameOrder) {
  AddRecorder("a");
  EXPECT_EQ(TakeJournal(), Strings{"a:create"});
  scene.RunFrame(0.02f);  // exactly one step
  EXPECT_EQ(TakeJournal(), (Strings{"a:first", "a:step", "a:frame"}));
  scene.RunFrame(0.01f);  // no whole step yet
  EXPECT_EQ(TakeJournal(), Strings{"a:frame"});
  scene.RunFrame(0.03f);  // 0.04 accumulated: two steps
  EXPECT_EQ(TakeJournal(), (Strings{"a:step", "a:step", "a:frame"}));
}

TEST_F(CoreTest, FirstFrameWaitsForActiveAndEnabled) {
  auto& r = AddRecorder("a");
  r.gameObject().SetActive(false);
  TakeJournal();
  Frames(2, 0.001f);
  EXPECT_TRUE(TakeJournal().empty());
  r.gameObject().SetActive(true);
  Frames(1, 0.001f);
  EXPECT_EQ(TakeJournal(), (Strings{"a:first", "a:frame"}));
}

TEST_F(CoreTest, AWaitingComponentStartsOnceAnyChangeMakesItActive) {
  // Each way a waiting component can come to life, made between frames and from another component's
  // first-frame call (then it starts in the same frame's next pass). It waits under `off` (inactive) unless
  // the way's set-up puts it elsewhere.
  using Objects = std::function<void(Recorder & waiting, GameObject & off, GameObject & on)>;
  struct Way {
    const char* name;
    Objects setUp, make;
  };
  const Objects underOff = [](Recorder&, GameObject&, GameObject&) {};
  const std::vector<Way> ways = {
      {"its object activated",
       [](Recorder& w, GameObject&, GameObject& on) {
         w.gameObject().SetParent(&on);
         w.gameObject().SetActive(false);
       },
       [](Recorder& w, GameObject&, GameObject&) { w.gameObject().SetActive(true); }},
      {"its parent activated", underOff,
       [](Recorder&, GameObject& off, GameObject&) { off.SetActive(true); }},
      {"moved under an active parent", underOff,
       [](Recorder& w, GameObject&, GameObject& on) { w.gameObject().SetParent(&on); }},
      {"enabled",
       [](Recorder& w, GameObject&, GameObject& on) {
         w.gameObject().SetParent(&on);
         w.SetEnabled(false);
       },
       [](Recorder& w, GameObject&, GameObject&) { w.SetEnabled(true); }},
  };
  for (bool fromCallback : {false, true})
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + (fromCallback ? ", from a callback" : ""));
      GameObject& off = scene.CreateObject("off");
      off.SetActive(false);
      GameObject& on = scene.CreateObject("on");
      Recorder& waiting = AddRecorder("w", &off);
      way.setUp(waiting, off, on);
      Frames(2);
      TakeJournal();
      Recorder* starter = nullptr;
      if (fromCallback) {
        starter = &AddRecorder("s");
        starter->onFirst = [&](Recorder&) { way.make(waiting, off, on); };
      } else {
        way.make(waiting, off, on);
      }
      scene.RunFrame(0.02f);  // one step: a pass before it, one in it and one before the frame calls
      const Strings journal = TakeJournal();
      for (const char* call : {"w:first", "w:frame"})
        EXPECT_NE(std::find(journal.begin(), journal.end(), call), journal.end())
            << call << " missing from " << ::testing::PrintToString(journal);
      scene.DestroyImmediate(&off);
      scene.DestroyImmediate(&on);
      if (starter) scene.DestroyImmediate(&starter->gameObject());
      Frames(1);
    }
}

TEST_F(CoreTest, ComponentCreatedDuringStepStartsBeforeItsFirstFrameCall) {
  auto& a = AddRecorder("a");
  bool spawned = false;
  a.onStep = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    AddRecorder("b");
  };
  TakeJournal();
  scene.RunFrame(0.02f);
  EXPECT_EQ(TakeJournal(), (Strings{"a:first", "a:step", "b:create", "b:first", "a:frame", "b:frame"}));
}

TEST_F(CoreTest, DeferredDestructionTakesEffectAtEndOfFrame) {
  auto& a = AddRecorder("a");
  auto& child = AddRecorder("child", &a.gameObject());
  Ref<GameObject> obj = &a.gameObject();
  Ref<Recorder> childRef = &child;
  Frames(1);
  TakeJournal();
  a.onFrame = [&](Recorder& self) { scene.Destroy(&self.gameObject()); };
  scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(childRef);
  auto j = TakeJournal();
  // The child still got its frame call: destruction waits for the end of the frame.
  EXPECT_EQ(j, (Strings{"a:step", "child:step", "a:frame", "child:frame", "a:destroy", "child:destroy"}));
  scene.Destroy(obj.Get());  // destroying a missing object does nothing
  Frames(1);
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(scene.roots().size(), 0u);
}

TEST_F(CoreTest, DestroyImmediateEndsIdentityInsideTheCall) {
  auto& a = AddRecorder("a");
  Ref<Recorder> ref = &a;
  TakeJournal();
  scene.DestroyImmediate(&a.gameObject());
  EXPECT_FALSE(ref);
  EXPECT_EQ(TakeJournal(), Strings{"a:destroy"});
  scene.DestroyImmediate(ref.Get());
  Frames(1);
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(CoreTest, DestroyImmediateWhileIteratingChildrenIsSafe) {
  auto& root = scene.CreateObject("root");
  for (int i = 0; i < 5; ++i) AddRecorder("c" + std::to_string(i), &root);
  TakeJournal();
  for (const auto& ch : root.children()) scene.DestroyImmediate(ch.get());
  EXPECT_EQ(TakeJournal().size(), 5u);
  EXPECT_EQ(root.FindChild("c0"), nullptr);
  Frames(1);
  EXPECT_TRUE(root.children().empty());
}

TEST_F(CoreTest, OnDestroyThatDestroysItselfAgainRunsOnce) {
  auto& a = AddRecorder("a");
  a.onDestroy = [&](Recorder& self) { scene.DestroyImmediate(&self.gameObject()); };
  TakeJournal();
  scene.Destroy(&a.gameObject());
  Frames(1);
  EXPECT_EQ(TakeJournal(), (Strings{"a:first", "a:frame", "a:destroy"}));
}

TEST_F(CoreTest, StaleReferenceNeverReachesANewerObject) {
  auto& a = scene.CreateObject("a");
  Ref<GameObject> old = &a;
  scene.DestroyImmediate(&a);
  Frames(1);
  for (int i = 0; i < 10; ++i) scene.CreateObject("n" + std::to_string(i));
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
}

// A missing object used where it is needed fails at the use, never as a null dereference: debug builds stop
// there naming the caller's place; release builds report it, and Required hands back nullptr for the caller
// to skip its call. The arrow has no call to skip, so it stops in both.
TEST_F(CoreTest, UsingAMissingReferenceFailsLoudlyWhereItIsUsed) {
  auto& a = AddRecorder("a");
  Ref<Recorder> ref = &a;
  EXPECT_EQ(ref.Required(), &a);
  scene.DestroyImmediate(&a.gameObject());
  const char* report = "SceneTests.cpp:[0-9]+: .*used a missing object";
#ifdef NDEBUG
  testing::internal::CaptureStderr();
  EXPECT_EQ(ref.Required(), nullptr);
  EXPECT_TRUE(std::regex_search(testing::internal::GetCapturedStderr(), std::regex(report)));
#else
  EXPECT_DEATH(ref.Required(), report);
#endif
  EXPECT_DEATH(ref->onFrame = nullptr, "Ref<.*>::operator->.*used a missing object");
  EXPECT_DEATH((*ref).onFrame = nullptr, "used a missing object");
  Ref<Recorder> neverSet;
  EXPECT_DEATH(neverSet->onFrame = nullptr, "used a missing object");
}

namespace {
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
struct Plain : Component {};
struct Derived : Plain {};
// The interface comes second, so reaching it moves the pointer.
struct WithTag : Component, Tagged {};
}  // namespace

TEST_F(CoreTest, ALookupByTypeAnswersAsTheCastDoesWhateverWasAskedBefore) {
  GameObject& o = scene.CreateObject("o");
  Component* plain = &o.AddComponent<Plain>();
  Component* derived = &o.AddComponent<Derived>();
  Component* tagged = &o.AddComponent<WithTag>();
  // Twice over, so the second round answers from what the first learned.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (Component* c : {plain, derived, tagged}) {
      EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
      EXPECT_EQ(ComponentCast<Tagged>(c), dynamic_cast<Tagged*>(c));
    }
  }
  ASSERT_NE(ComponentCast<Tagged>(tagged), nullptr);
  EXPECT_EQ(ComponentCast<Tagged>(tagged)->tag, 7);
  EXPECT_EQ(o.GetComponent<Derived>(), derived);
  EXPECT_EQ(o.GetComponent<Plain>(), plain);  // the first that is one
  EXPECT_EQ(o.GetComponent<Tagged>(), dynamic_cast<Tagged*>(tagged));
}

TEST_F(CoreTest, LookupsFollowTheHierarchy) {
  auto& root = scene.CreateObject("root");
  auto& mid = scene.CreateObject("mid", &root);
  auto& leaf = scene.CreateObject("leaf", &mid);
  auto& r = leaf.AddComponent<Recorder>();
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &r);
  EXPECT_EQ(root.GetComponentInParent<Recorder>(), nullptr);
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_TRUE(scene.FindAll<Recorder>().empty());
  mid.SetActive(true);
  EXPECT_EQ(scene.FindAll<Recorder>().size(), 1u);
  EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
}

namespace {
// A second kind of recorder: FindAll of the base type lists both kinds, in creation order.
class LoudRecorder : public Recorder {};

Strings Tags(const std::vector<Recorder*>& list) {
  Strings out;
  for (const Recorder* r : list) out.push_back(r->tag);
  return out;
}
}  // namespace

// The scene answers FindAll from per-type lists kept as components come and go: the lists must see components
// made before the first query and after it, made or destroyed in the middle of a frame, and must never hold a
// destroyed component once its memory is gone.
TEST_F(CoreTest, TypeListsFollowComponentsMadeAndDestroyedDuringFrames) {
  auto& a = AddRecorder("a");
  NextTag() = "b";
  auto& b = scene.CreateObject("b").AddComponent<LoudRecorder>();
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), (Strings{"a", "b"}));
  EXPECT_EQ(scene.FindFirst<LoudRecorder>(), &b);

  // Made during a frame, after the lists exist: found within that frame and after it.
  Strings seenInFrame;
  a.onFrame = [&](Recorder&) {
    if (!seenInFrame.empty()) return;
    NextTag() = "c";
    scene.CreateObject("c").AddComponent<LoudRecorder>();
    seenInFrame = Tags(scene.FindAll<Recorder>());
  };
  Frames(1);
  EXPECT_EQ(seenInFrame, (Strings{"a", "b", "c"}));
  EXPECT_EQ(scene.FindAll<LoudRecorder>().size(), 2u);

  // Destroyed at once: gone from the lists inside the call. Destroyed at the end of the frame: still listed
  // until then, as it still runs; a component created in the freed memory afterwards is listed once.
  scene.DestroyImmediate(&b.gameObject());
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), (Strings{"a", "c"}));
  scene.Destroy(&a);
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), (Strings{"a", "c"}));
  Frames(1);
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), Strings{"c"});
  for (int i = 0; i < 3; ++i) {
    NextTag() = "d" + std::to_string(i);
    auto& d = scene.CreateObject("d").AddComponent<LoudRecorder>();
    scene.Destroy(&d.gameObject());
    Frames(1);
  }
  NextTag() = "e";
  scene.CreateObject("e").AddComponent<Recorder>();
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), (Strings{"c", "e"}));

  // Inactive objects and disabled components are left out while they are so, and come back.
  Recorder* c = scene.FindFirst<LoudRecorder>();
  c->gameObject().SetActive(false);
  EXPECT_EQ(scene.FindFirst<LoudRecorder>(), nullptr);
  c->gameObject().SetActive(true);
  c->SetEnabled(false);
  EXPECT_EQ(Tags(scene.FindAll<Recorder>()), Strings{"e"});
  c->SetEnabled(true);
  int visited = 0;
  scene.ForEach<Recorder>([&](Recorder& r) {
    ++visited;
    if (&r == c) scene.CreateObject("f").AddComponent<Recorder>();  // made while visiting: not visited now
  });
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(scene.FindAll<Recorder>().size(), 3u);
}

TEST_F(CoreTest, WorldTransformsComposeThroughParents) {
  auto& parent = scene.CreateObject("p");
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  auto& child = scene.CreateObject("c", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  child.transform().SetPosition({5, 1, 5});
  EXPECT_NEAR(Distance(child.transform().position(), {5, 1, 5}), 0, 1e-5);
  child.SetParent(nullptr);  // keeps its world pose
  EXPECT_NEAR(Distance(child.transform().localPosition(), {5, 1, 5}), 0, 1e-5);
}

TEST_F(CoreTest, PressIsSeenByExactlyOneStep) {
  int seen = 0, steps = 0;
  auto& a = AddRecorder("a");
  a.onStep = [&](Recorder& self) {
    ++steps;
    seen += self.scene().input().PointerWentDown();
  };
  Frames(1, 0.02f);
  struct Case {
    float frameTime;
    int stepsExpected;
  };
  // A press in a frame with no step is seen by the next frame's step; with two steps, only the first.
  for (Case c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.04f, 2}}) {
    seen = steps = 0;
    scene.input().BeginFrame();
    scene.input().SetPointer({10, 10}, !scene.input().PointerHeld());
    scene.input().SetPointer({10, 10}, true);
    scene.RunFrame(c.frameTime);
    EXPECT_EQ(steps, c.stepsExpected);
    scene.input().BeginFrame();
    scene.input().SetPointer({10, 10}, false);
  }
  // Across the three frames above: the first frame's press (no step) reached the second frame's step.
  seen = 0;
  scene.input().BeginFrame();
  scene.input().SetPointer({0, 0}, true);
  scene.RunFrame(0.01f);  // no step: nothing sees it yet
  EXPECT_EQ(seen, 0);
  scene.input().BeginFrame();
  scene.RunFrame(0.04f);  // two steps: the first sees it
  EXPECT_EQ(seen, 1);
  scene.input().BeginFrame();
  scene.RunFrame(0.02f);
  EXPECT_EQ(seen, 1);
}

TEST_F(CoreTest, TimeScaleZeroStopsSteps) {
  int steps = 0;
  AddRecorder("a").onStep = [&](Recorder&) { ++steps; };
  scene.time().timeScale = 0;
  Frames(10);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(scene.time().gameTime, 0.0);
  scene.time().timeScale = 1;
  Frames(3, 0.02f);
  EXPECT_EQ(steps, 3);
}
