/*
 * Checks the order in which an Event calls its handlers, how they are removed, and what happens
 * when handlers change the list, raise another event or destroy a subscriber. A handler is
 * identified by an object's address, together with a method when one was given. Raise works on a
 * snapshot of the list, yet must skip components destroyed since it was taken.
 */
#include "CoreFixture.h"
#include "engine/core/Event.h"

using namespace engine;
using namespace coretest;

namespace {

struct Listener {
  std::vector<std::string>* out;
  std::string name;
  void A() { out->push_back(name + ".A"); }
  void B() { out->push_back(name + ".B"); }
};

class ListeningComponent : public Component {
 public:
  int calls = 0;
  void Handle() { ++calls; }
};

}  // namespace

TEST(Event, HandlersRunInOrderAddedAndRemoveByIdentity) {
  std::vector<std::string> out;
  Listener x{&out, "x"}, y{&out, "y"};
  Event<> e;
  e.Raise();  // no handlers: nothing happens
  e.Add(&x, &Listener::A);
  e.Add(&y, &Listener::A);
  e.Add(&x, &Listener::B);
  e.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"x.A", "y.A", "x.B"}));
  out.clear();
  e.Remove(&x, &Listener::B);
  e.Remove(&y, &Listener::B);  // not subscribed: nothing happens
  e.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"x.A", "y.A"}));
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  std::vector<std::string> out;
  Listener late{&out, "late"}, victim{&out, "victim"};
  Event<> e;
  // Only its address matters: it identifies the lambda, so that Remove(&tag) can find it later.
  int tag = 0;
  e.Add(&tag, [&] {
    out.push_back("first");
    e.Add(&late, &Listener::A);
    e.Remove(&victim, &Listener::A);
  });
  e.Add(&victim, &Listener::A);
  e.Raise();
  // The snapshot was taken before the first handler ran, so the removed handler is still called
  // and the added one is not.
  EXPECT_EQ(out, (std::vector<std::string>{"first", "victim.A"}));
  out.clear();
  e.Remove(&tag);
  e.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"late.A"}));
}

TEST(Event, RaiseFromInsideAHandler) {
  Event<> start, restart;
  std::vector<std::string> out;
  int a = 0, b = 0;
  restart.Add(&a, [&] {
    out.push_back("restart");
    start.Raise();
  });
  start.Add(&b, [&] { out.push_back("start"); });
  restart.Raise();
  EXPECT_EQ(out, (std::vector<std::string>{"restart", "start"}));
}

TEST_F(CoreTest, DestroyedSubscriberIsNeverCalled) {
  Event<> e;
  auto& obj = scene.CreateObject("o");
  auto& c = obj.AddComponent<ListeningComponent>();
  e.Add(&c, &ListeningComponent::Handle);
  int after = 0;
  // The first handler destroys the subscriber at once; the snapshot must not call into it.
  Event<> e2;
  e2.Add(&after, [&] { scene.DestroyImmediate(&obj); });
  // Added after the destroying handler, so the component is already gone when its turn comes.
  e2.Add(&c, &ListeningComponent::Handle);
  e2.Raise();
  EXPECT_EQ(c.calls, 0);
  // This event was not raised before the check, so the dead subscriber is left out of the count
  // without a raise to clear it.
  EXPECT_EQ(e.HandlerCount(), 0u);
  e.Raise();
}
