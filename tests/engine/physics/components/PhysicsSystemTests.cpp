// The scene side of physics: bodies built for components, transforms kept in step, contacts dispatched after
// the step to the components on each collider's own object.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components/CylinderCollider.h"
#include "engine/physics/components/HingeJoint.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/physics/components/RegisterPhysicsComponents.h"
#include "engine/physics/components/RigidBody.h"
#include "engine/physics/components/SphereCollider.h"
#include "tests/support/TemplateFolder.h"

using namespace engine;

namespace {

/// Records the contact callbacks its object receives, with the step they came in.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> seen;
  // Optional hook that lets a test act from inside the callback, for example to destroy the other
  // object.
  std::function<void(Collider&)> onTriggerBegin;
  void OnTriggerBegin(Collider& other) override {
    // The entry is stored before the hook runs, because the hook may destroy other and its name
    // could not be read afterwards. The counter still holds the number of steps finished before
    // the current one: a contact found in the first step reads @0, and one found in the fourth
    // reads @3.
    seen.push_back("trigger+ " + other.gameObject().name() + " @" + std::to_string(scene().time().steps));
    if (onTriggerBegin) onTriggerBegin(other);
  }
  void OnTriggerEnd(Collider& other) override {
    seen.push_back("trigger- " + other.gameObject().name() + " @" + std::to_string(scene().time().steps));
  }
  // Collision entries carry no step number, so tests compare them by kind and name only.
  void OnCollisionBegin(const Collision& c) override { seen.push_back("hit+ " + c.gameObject->name()); }
  void OnCollisionEnd(const Collision& c) override { seen.push_back("hit- " + c.gameObject->name()); }
};

// Gives each test its own scene with a physics system and a ground whose top face is at y = 0.
// Tests add objects, advance with Steps and then read transforms or recorder entries. BoxCollider
// size is the full extent, so a height of 1 centred at -0.5 ends at 0.
class PhysicsSceneTest : public ::testing::Test {
 protected:
  PhysicsSceneTest() : physics(scene.AddSystem<PhysicsSystem>()) {
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
  }
  // Creates an object with a RigidBody and a SphereCollider and sets their fields right after
  // adding them, before the next frame runs. The scene owns the object, so the returned reference
  // is valid only until the object is destroyed.
  GameObject& Ball(const std::string& name, Vec3 at, bool kinematic, bool trigger, float radius = 0.25f) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetLocalPosition(at);
    o.AddComponent<RigidBody>().isKinematic = kinematic;
    auto& c = o.AddComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return o;
  }
  // One frame of 0.02 s advances physics by one step, which the step numbers expected in the
  // recorder entries depend on.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(0.02f);
  }
  // Must stay declared before physics: members are initialised in declaration order, and the
  // constructor obtains physics from scene.
  Scene scene;
  PhysicsSystem& physics;
};

}  // namespace

TEST_F(PhysicsSceneTest, DynamicBodyFallsAndItsTransformFollows) {
  GameObject& ball = Ball("Ball", {0, 2, 0}, false, false);
  auto& rec = ball.AddComponent<ContactRecorder>();
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
  ASSERT_FALSE(rec.seen.empty());
  // Only the first entry is compared, since the ball may bounce and add further hits.
  EXPECT_EQ(rec.seen.front(), "hit+ Ground");
}

TEST_F(PhysicsSceneTest, TriggerBeginAndEndReachBothSidesOnceEach) {
  // The centres are 0.5 apart and the radii add up to 0.6, so the two overlap from the first step.
  // Only A is a trigger, which is enough for both sides to get trigger callbacks.
  GameObject& a = Ball("A", {0, 1, 0}, true, true, 0.3f);
  GameObject& b = Ball("B", {0.5f, 1, 0}, true, false, 0.3f);
  auto& ra = a.AddComponent<ContactRecorder>();
  auto& rb = b.AddComponent<ContactRecorder>();
  Steps(3);
  // Three steps ran but there is one entry, so a lasting overlap is not reported again.
  EXPECT_EQ(ra.seen, std::vector<std::string>{"trigger+ B @0"});
  EXPECT_EQ(rb.seen, std::vector<std::string>{"trigger+ A @0"});
  b.transform().SetPosition({3, 1, 0});  // a kinematic body moved by code
  Steps(3);
  // Three steps were finished before the move, so the first step that sees the new position reads
  // @3.
  EXPECT_EQ(ra.seen.back(), "trigger- B @3");
  EXPECT_EQ(rb.seen.back(), "trigger- A @3");
  EXPECT_EQ(ra.seen.size(), 2u);
}

TEST_F(PhysicsSceneTest, DisablingOrDeactivatingEndsContactsAndDestroyingDuringACallbackIsSafe) {
  // A overlaps both B and C, while B and C are 1.0 apart and do not touch each other. A's recorder
  // therefore gets exactly two begins.
  GameObject& a = Ball("A", {0, 1, 0}, true, true, 0.3f);
  GameObject& b = Ball("B", {0.5f, 1, 0}, true, true, 0.3f);
  GameObject& c = Ball("C", {-0.5f, 1, 0}, true, true, 0.3f);
  auto& ra = a.AddComponent<ContactRecorder>();
  // The first contact callback destroys the other ball at once; the second pair must still be safe.
  ra.onTriggerBegin = [&](Collider& other) { scene.DestroyImmediate(&other.gameObject()); };
  Steps(2);
  EXPECT_EQ(ra.seen.size(), 2u);  // both begins arrived, each other side destroyed by its own callback
  Steps(2);
  EXPECT_EQ(ra.seen.size(),
            2u);  // a destroyed side gets no end, and its partner is not told of a missing one
  // Without this the hook would destroy D at its first contact, and there would be no object left
  // to deactivate.
  ra.onTriggerBegin = nullptr;
  GameObject& d = Ball("D", {0, 1, 0.5f}, true, true, 0.3f);
  Steps(2);
  ASSERT_EQ(ra.seen.size(), 3u);
  d.SetActive(false);
  Steps(2);
  // Four steps had run before D was added and two more passed with it in contact, so the end comes
  // in the step that reads @6. Unlike a destroyed object, a deactivated one still exists, and its
  // partner is told of the end.
  EXPECT_EQ(ra.seen.back(), "trigger- D @6");
  (void)b;
  (void)c;
}

TEST_F(PhysicsSceneTest, ColliderBelowARigidBodyFollowsIt) {
  GameObject& body = Ball("Body", {0, 3, 0}, false, false);
  // Core has no RigidBody of its own; its collider moves with the body on the parent object.
  GameObject& core = scene.CreateObject("Core", &body);
  core.transform().SetLocalPosition({0, 0.5f, 0});
  core.AddComponent<SphereCollider>().isTrigger = true;
  auto& rec = core.AddComponent<ContactRecorder>();
  Steps(120);
  // The body drops straight down without turning, so the child's local offset of 0.5 stays
  // vertical in world space.
  EXPECT_NEAR(core.transform().position().y, body.transform().position().y + 0.5f, 1e-3);
  (void)rec;
}

TEST_F(PhysicsSceneTest, JointsAreBuiltOnTheNextStepWithTheSettingsWrittenAfterAdding) {
  GameObject& a = Ball("A", {0, 2, 0}, true, false);
  GameObject& b = Ball("B", {0.5f, 2, 0}, false, false);
  auto& j = a.AddComponent<HingeJoint>();
  j.connectedBody = b.GetComponent<RigidBody>();
  j.useSpring = true;
  j.spring = {200, 5000, 0};
  j.useLimits = true;
  j.limits = {-20, 500, 0, 0, 0};
  // Adding the component does not create the joint yet, which is why the settings can still be
  // written field by field above.
  EXPECT_FALSE(j.IsBuilt());
  Steps(1);
  ASSERT_TRUE(j.IsBuilt());
  const HingeDesc* d = physics.world().GetHingeDesc(j.jointId());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->spring.damper, 5000);  // kept as configured
  EXPECT_EQ(d->limits.max, 500);
  Steps(100);
  // A link of length 0.5 hanging straight down from A would put B at 1.5, so staying above that
  // also shows the spring at work.
  EXPECT_GT(b.transform().position().y, 1.5f);  // held up by the kinematic A, not fallen to the ground
  // Destroys only the joint component, so A and B remain and B is free to fall. The reference j
  // must not be used after this.
  scene.DestroyImmediate(&j);
  Steps(100);
  EXPECT_LT(b.transform().position().y, 0.5f);
}

TEST_F(PhysicsSceneTest, RaycastFindsTheColliderOnTheMaskedLayerOnly) {
  GameObject& board = scene.CreateObject("Board");
  board.SetLayer(6);
  board.transform().SetLocalPosition({0, 1, 5});
  board.AddComponent<BoxCollider>().size = {4, 4, 0.1f};
  // The step brings the new collider into the physics world, where the ray can find it.
  Steps(1);
  Ray ray{{0, 1, 0}, {0, 0, 1}};
  auto hit = physics.Raycast(ray, 100, 1u << 6);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), &board);
  // The board is 0.1 thick and centred at z = 5, so its near face is at 4.95.
  EXPECT_NEAR(hit->point.z, 4.95f, 1e-3);
  EXPECT_FALSE(physics.Raycast(ray, 100, 1u << 7));
  board.transform().SetPosition({0, 1, 20});  // moved by code: the next step sends it to the world
  Steps(1);
  EXPECT_NEAR(physics.Raycast(ray, 100, 1u << 6)->point.z, 19.95f, 1e-3);
}

TEST_F(PhysicsSceneTest, KinematicToDynamicAndTriggerToSolidAtRunTime) {
  GameObject& ball = Ball("Ball", {0, 1, 0}, true, true);
  Steps(30);
  EXPECT_NEAR(ball.transform().position().y, 1, 1e-5);
  ball.GetComponent<RigidBody>()->SetKinematic(false);
  Steps(60);
  EXPECT_LT(ball.transform().position().y, 0.0f);  // a trigger falls through the ground
  // The ball is put back above the ground before it becomes solid. After 60 steps of falling it is
  // well below the ground box, and turning solid there would leave nothing to land on.
  ball.transform().SetPosition({0, 1, 0});
  ball.GetComponent<Collider>()->SetTrigger(false);
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
}

TEST(PhysicsTemplates, BodyAndJointValuesTheWorldRefusesAreLoadErrorsNamingFileAndField) {
  RegisterPhysicsComponents();
  struct Case {
    const char* component;
    const char* says;
  };
  const Case cases[] = {
      {R"({"type":"SphereCollider","radius":-0.3})",
       "/components/0/radius: radius must be a positive number"},
      {R"({"type":"BoxCollider","size":[1,-1,1]})",
       "/components/0/size: size must be positive on every axis"},
      // Positive, but its half is no longer a float above zero: the world refused it at the first step.
      {R"({"type":"BoxCollider","size":[1,1e-45,1]})",
       "/components/0/size: size must be positive on every axis"},
      {R"({"type":"CapsuleCollider","height":-2})", "/components/0/height: height must not be negative"},
      {R"({"type":"CylinderCollider","radius":0})", "/components/0/radius: radius must be a positive number"},
      {R"({"type":"RigidBody","mass":-2})",
       "/components/0/mass: mass must be a positive number of at most 1000000"},
      // Taken by the file's float range, then the solver's impulses overflowed in the first fight.
      {R"({"type":"RigidBody","mass":1e30})",
       "/components/0/mass: mass must be a positive number of at most 1000000"},
      // Resolved only once the tree is built, then refused by the world when the joint was made.
      {R"({"type":"RigidBody"},{"type":"SphereCollider"},{"type":"HingeJoint","connectedBody":"@"})",
       "/components/2/connectedBody: a joint cannot join its own body to itself"},
      {R"({"type":"RigidBody","angularDrag":-1})",
       "/components/0/angularDrag: angularDrag must not be negative"},
      {R"({"type":"BoxCollider","friction":-0.5})", "/components/0/friction: friction must not be negative"},
      // A hinge with its limits the wrong way round loaded, then stopped the game when its joint was built.
      {R"({"type":"HingeJoint","useLimits":true,"limitMin":30,"limitMax":-30})",
       "/components/0/limitMin: limitMin must not be above limitMax"},
      {R"({"type":"HingeJoint","axis":[0,0,0]})", "/components/0/axis: axis must not be zero"},
      {R"({"type":"HingeJoint","springDamper":-1})",
       "/components/0/springDamper: springDamper must not be negative"},
  };
  for (const Case& c : cases) {
    Scene scene;
    TemplateFolder templates(scene);
    templates.Write("body.json", std::string(R"({"components":[)") + c.component + "]}");
    EXPECT_EQ(templates.ErrorOf("body.json"), std::string("body.json: ") + c.says) << c.component;
  }
}
