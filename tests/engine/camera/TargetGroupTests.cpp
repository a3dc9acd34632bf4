/*
 * Checks how a TargetGroup derives its centre and bounding radius from weighted members, and how
 * its list copes with destroyed, repeated, null and invalid ones. The fixture adds one group to a
 * scene that CameraTest sets up, and the tests then add targets to it. Results are computed from
 * the targets' present positions, so moving or destroying a target changes the next answer.
 */
#include <stdexcept>

#include "CameraFixture.h"

using namespace engine;
using namespace cameratest;

namespace {

class TargetGroupTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    auto& obj = scene.CreateObject("Group");
    // Far from the targets the tests make, so a centre that falls back to the group's own position
    // cannot be mistaken for a mean.
    obj.transform().SetPosition({100, 0, 0});
    group = &obj.AddComponent<TargetGroup>();
  }
  TargetGroup* group = nullptr;
};

}  // namespace

TEST_F(TargetGroupTest, CentreIsTheWeightedMeanOfLiveMembers) {
  auto& a = MakeTarget("A", {0, 0, 0});
  auto& b = MakeTarget("B", {8, 4, 0});
  auto& idle = MakeTarget("Idle", {-50, 0, 0});
  group->AddMember(&a, 1, 0);
  group->AddMember(&b, 3, 0);
  group->AddMember(&idle, 0, 5);  // weight 0: listed, ignored
  // Weights 1 and 3 give x = (0 * 1 + 8 * 3) / 4 = 6 and y = 4 * 3 / 4 = 3.
  EXPECT_TRUE(Near(group->Center(), {6, 3, 0}));
  b.transform().SetPosition({0, 0, 8});  // read live, not cached
  EXPECT_TRUE(Near(group->Center(), {0, 0, 6}));
  EXPECT_EQ(group->members().size(), 3u);
}

TEST_F(TargetGroupTest, DestroyedMembersAreSkippedButStayListedUntilRemoved) {
  auto& a = MakeTarget("A", {2, 0, 0});
  auto& b = MakeTarget("B", {10, 0, 0});
  auto& c = MakeTarget("C", {4, 0, 0});
  group->AddMember(&a, 1, 1);
  group->AddMember(&b, 1, 0);
  group->AddMember(&c, 1, 0);
  // Taken while b is alive, because after the frame this reference is the only way left to name
  // the member.
  Ref<GameObject> bRef = &b;

  scene.Destroy(&b);
  // (2 + 10 + 4) / 3 with all three; after the frame (2 + 4) / 2 = 3; without c just 2.
  EXPECT_TRUE(Near(group->Center(), {16.0f / 3, 0, 0})) << "still alive until the end of the frame";
  Frames(1);
  EXPECT_TRUE(Near(group->Center(), {3, 0, 0}));
  scene.DestroyImmediate(&c);
  EXPECT_TRUE(Near(group->Center(), {2, 0, 0}));
  // Only A is left and it sits on the centre, so the radius is 0 plus its own 1.
  EXPECT_FLOAT_EQ(group->BoundingRadius(), 1);
  EXPECT_EQ(group->members().size(), 3u);

  EXPECT_NE(group->FindMember(bRef), nullptr) << "a missing member is found by its old reference";
  group->RemoveMember(bRef);
  EXPECT_EQ(group->FindMember(bRef), nullptr);
  EXPECT_EQ(group->members().size(), 2u);
}

TEST_F(TargetGroupTest, WithNoLiveMemberTheGroupIsEmptyAtItsOwnPosition) {
  EXPECT_FALSE(group->HasLiveMembers());
  EXPECT_TRUE(Near(group->Center(), {100, 0, 0}));
  EXPECT_EQ(group->BoundingRadius(), 0);
  auto& a = MakeTarget("A", {1, 0, 0});
  group->AddMember(&a, 0, 3);
  EXPECT_FALSE(group->HasLiveMembers()) << "weight 0 does not count";
  group->FindMember(&a)->weight = 2;
  EXPECT_TRUE(group->HasLiveMembers());
  EXPECT_TRUE(Near(group->Center(), {1, 0, 0}));
}

TEST_F(TargetGroupTest, AddingAgainUpdatesAndRemovingTwiceIsHarmless) {
  auto& a = MakeTarget("A", {0, 0, 0});
  auto& b = MakeTarget("B", {6, 0, 0});
  group->AddMember(&a, 1, 0);
  group->AddMember(&b, 1, 0);
  group->AddMember(&a, 2, 0.5f);
  ASSERT_EQ(group->members().size(), 2u);
  EXPECT_EQ(group->FindMember(&a)->weight, 2);
  EXPECT_EQ(group->FindMember(&a)->radius, 0.5f);
  // The new weight replaces the old one instead of adding to it: (0 * 2 + 6 * 1) / 3 = 2.
  EXPECT_TRUE(Near(group->Center(), {2, 0, 0}));

  group->RemoveMember(&a);
  group->RemoveMember(&a);
  group->RemoveMember(nullptr);
  group->AddMember(nullptr, 1, 0);
  ASSERT_EQ(group->members().size(), 1u);
  EXPECT_EQ(group->members()[0].target.Get(), &b);
}

TEST_F(TargetGroupTest, BoundingRadiusHoldsEveryMembersSphere) {
  group->AddMember(&MakeTarget("A", {-4, 0, 0}), 1, 1);
  group->AddMember(&MakeTarget("B", {4, 0, 0}), 1, 3);
  group->AddMember(&MakeTarget("C", {0, 2, 0}), 1, 0);
  // Centre (0, 2/3, 0): B's far side is the farthest point.
  float toB = Distance(group->Center(), {4, 0, 0});
  // The distance to B is sqrt(16 + 4/9), about 4.06, so the radius is about 7.06. A is equally far
  // but has radius 1, and C is only 4/3 away.
  EXPECT_NEAR(group->BoundingRadius(), toB + 3, 1e-5f);
  for (const auto& m : group->members())
    EXPECT_LE(Distance(group->Center(), m.target->transform().position()) + m.radius,
              group->BoundingRadius() + 1e-5f);
}

TEST_F(TargetGroupTest, RejectsNegativeWeightOrRadius) {
  auto& a = MakeTarget("A", {});
  EXPECT_THROW(group->AddMember(&a, -1, 0), std::invalid_argument);
  EXPECT_THROW(group->AddMember(&a, 1, -0.5f), std::invalid_argument);
  // The check comes before the list is touched, so a rejected call adds nothing.
  EXPECT_TRUE(group->members().empty());
}
