// What a scene turns into for the renderer, headless: meshes at their world poses, strokes, particle bursts,
// the main camera and the UI, with hidden objects and disabled renderers left out.
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Fills a scene, passes it through a SceneRenderer into a RenderList and checks the entries that
// come out. The base fixture keeps those three for the whole test, so a second Build into the same
// list also shows that old entries are replaced. Objects are recognised in the output by a number
// carried in the red channel, which lets a test compare plain lists of numbers. The UI fixture
// first installs a UiSystem and creates a canvas, because its rectangles are made as children of
// that canvas. Scene edits are followed by another build before the list is read again.
constexpr float Eps = 1e-4f;

// Compares axis by axis within Eps, since rotations leave small rounding errors. A mismatch does
// not stop the test, and it is reported at the lines in here, not at the caller's line.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, Eps);
  EXPECT_NEAR(a.y, b.y, Eps);
  EXPECT_NEAR(a.z, b.z, Eps);
}

// Renderer colours double as names: each object in a test gets its own red value.
Color Tag(int n) { return {n / 100.0f, 0.5f, 0.5f, 1}; }
// Adding a half before the cast rounds to the nearest number. Without it a tag of 7, stored as
// 0.07, could come back as 6.9999 and be cut to 6. This works for tags of zero and up.
int TagOf(Color c) { return static_cast<int>(c.r * 100.0f + 0.5f); }

class SceneRendererTest : public ::testing::Test {
 protected:
  // Hands back the new component so a test can set its size or disable it in the same statement.
  // Calling it twice on one object adds a second renderer, which the tests for shapes and for
  // disabled renderers use.
  MeshRenderer& Mesh(GameObject& o, int tag, MeshShape shape = MeshShape::Box) {
    auto& m = o.AddComponent<MeshRenderer>();
    m.mesh = shape;
    m.color = Tag(tag);
    return m;
  }
  LineRenderer& Line(GameObject& o, int tag, std::vector<Vec3> points) {
    auto& l = o.AddComponent<LineRenderer>();
    l.points = std::move(points);
    l.color = Tag(tag);
    return l;
  }
  // Keeps the order of the list, so comparing the result checks the drawing order as well as which
  // meshes are present.
  std::vector<int> MeshTags() const {
    std::vector<int> tags;
    for (const MeshInstance& m : list.meshes) tags.push_back(TagOf(m.color));
    return tags;
  }
  std::vector<int> LineTags() const {
    std::vector<int> tags;
    for (const Polyline& p : list.polylines) tags.push_back(TagOf(p.color));
    return tags;
  }

  Scene scene;
  SceneRenderer renderer;
  // Reused between builds within a test: what an earlier Build put in it must be gone after the
  // next one.
  RenderList list;
};

// The parent is moved, turned and scaled at once, so a pose that skips the parent or applies these
// steps in the wrong order lands somewhere else.
TEST_F(SceneRendererTest, MeshTakesWorldPoseSizeTimesScaleAndOffsetInItsOwnFrame) {
  GameObject& parent = scene.CreateObject("Parent");
  parent.transform().SetLocalPosition({1, 2, 3});
  parent.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = scene.CreateObject("Child", &parent);
  child.transform().SetLocalPosition({1, 0, 0});
  child.transform().SetLocalRotation(Quat::Euler(30, 0, 0));
  child.transform().SetLocalScale({1, 0.5f, 1});
  MeshRenderer& m = Mesh(child, 7);
  m.size = {1, 2, 3};
  // The offset is in the child's own frame, so the parent's and the child's rotation and scale act
  // on it before it becomes a world position.
  m.offset = {0, 0, 1};

  renderer.Build(scene, list);
  ASSERT_EQ(list.meshes.size(), 1u);
  const MeshInstance& out = list.meshes[0];
  EXPECT_EQ(out.kind, MeshKind::Box);
  EXPECT_EQ(TagOf(out.color), 7);
  // The same point and orientation the transform itself reports.
  ExpectNear(out.position, child.transform().TransformPoint(m.offset));
  Quat q = child.transform().rotation();
  // A quaternion and its negative are the same rotation, so the test takes the absolute value of
  // their four-part dot product: 1 means equal orientation, whichever sign came out.
  EXPECT_NEAR(std::fabs(Dot(Vec3{out.rotation.x, out.rotation.y, out.rotation.z}, Vec3{q.x, q.y, q.z}) +
                        out.rotation.w * q.w),
              1.0f, Eps);
  // Size times own scale times parent scale, per axis: 1*1*2 = 2, 2*0.5*2 = 2 and 3*1*2 = 6.
  ExpectNear(out.scale, {2, 2, 6});
  // Yaw 90 turns the parent's +x towards -z: the child sits 2 units along it.
  ExpectNear(child.transform().position(), {1, 2, 1});
}

// Only the cylinder's height is doubled on the way out: 0.12 becomes 0.24 while its width and
// depth stay 0.9. The capsule beside it keeps its height of 1, so the factor must not be applied
// to both shapes.
TEST_F(SceneRendererTest, CylindersAreTwoHighLikeTheSceneDescribesThem) {
  GameObject& o = scene.CreateObject("Wheel");
  Mesh(o, 1, MeshShape::Cylinder).size = {0.9f, 0.12f, 0.9f};
  Mesh(o, 2, MeshShape::Capsule).size = {0.5f, 1, 0.5f};
  renderer.Build(scene, list);
  ASSERT_EQ(list.meshes.size(), 2u);
  EXPECT_EQ(list.meshes[0].kind, MeshKind::Cylinder);
  ExpectNear(list.meshes[0].scale, {0.9f, 0.24f, 0.9f});
  EXPECT_EQ(list.meshes[1].kind, MeshKind::Capsule);
  ExpectNear(list.meshes[1].scale, {0.5f, 1, 0.5f});
}

// Each way of hiding something has its own tag, so a wrong number in the final lists names the
// case that leaked through.
TEST_F(SceneRendererTest, HiddenObjectsAndDisabledRenderersAreLeftOut) {
  GameObject& shown = scene.CreateObject("Shown");
  Mesh(shown, 1);
  Line(shown, 1, {{0, 0, 0}, {1, 0, 0}});

  GameObject& inactive = scene.CreateObject("Inactive");
  Mesh(inactive, 2);
  Line(inactive, 2, {{0, 0, 0}, {1, 0, 0}});
  inactive.SetActive(false);

  GameObject& hiddenParent = scene.CreateObject("HiddenParent");
  hiddenParent.SetActive(false);
  // This object is itself active; only its parent is not, so checking an object's own flag is not
  // enough.
  GameObject& underHidden = scene.CreateObject("UnderHidden", &hiddenParent);
  Mesh(underHidden, 3);

  GameObject& disabled = scene.CreateObject("Disabled");
  Mesh(disabled, 4).SetEnabled(false);
  Line(disabled, 4, {{0, 0, 0}, {1, 0, 0}}).SetEnabled(false);
  Mesh(disabled, 5);  // a second, enabled renderer on the same object still shows

  GameObject& gone = scene.CreateObject("Gone");
  Mesh(gone, 6);
  // No frame runs before the build, so the object has to be out of the scene as soon as this call
  // returns.
  scene.DestroyImmediate(&gone);

  // A stroke of one point shows (the ribbon makes it a dot); one of none has nothing to show.
  GameObject& lonePoint = scene.CreateObject("LonePoint");
  Line(lonePoint, 7, {{0, 0, 0}});
  GameObject& noPoint = scene.CreateObject("NoPoint");
  Line(noPoint, 8, {});

  renderer.Build(scene, list);
  EXPECT_EQ(MeshTags(), (std::vector<int>{1, 5}));
  EXPECT_EQ(LineTags(), (std::vector<int>{1, 7}));
}

// The level above the vehicle has a mesh of its own. It must still contribute its position, turn
// and scale to the vehicle, yet must not be drawn with it.
TEST_F(SceneRendererTest, OneObjectShowsItsOwnSubtreeAtItsWorldPoseAndNothingElse) {
  GameObject& level = scene.CreateObject("Level");
  level.transform().SetLocalPosition({0, 0, 5});
  level.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  level.transform().SetLocalScale({2, 2, 2});
  Mesh(level, 1);
  GameObject& vehicle = scene.CreateObject("Vehicle", &level);
  vehicle.transform().SetLocalPosition({1, 0, 0});
  Mesh(vehicle, 2).size = {1, 2, 3};
  GameObject& wheel = scene.CreateObject("Wheel", &vehicle);
  wheel.transform().SetLocalPosition({0, -1, 0});
  Mesh(wheel, 3, MeshShape::Cylinder);
  Line(wheel, 3, {{0, 0, 0}, {1, 0, 0}});
  GameObject& hidden = scene.CreateObject("Hidden", &vehicle);
  Mesh(hidden, 4);
  hidden.SetActive(false);
  Mesh(scene.CreateObject("Elsewhere"), 5);

  // What the whole scene shows of the vehicle is what the vehicle alone shows.
  renderer.Build(scene, list);
  // Copies the vehicle and the wheel, which follow the level's mesh at index 0. A copy is needed
  // because BuildObject refills the same list.
  std::vector<MeshInstance> inScene(list.meshes.begin() + 1, list.meshes.begin() + 3);
  // Set after Build, which writes the camera itself; BuildObject must leave this value alone.
  list.camera.position = {7, 7, 7};
  renderer.BuildObject(vehicle, list);
  EXPECT_EQ(MeshTags(), (std::vector<int>{2, 3}));
  EXPECT_EQ(LineTags(), std::vector<int>{3});
  ASSERT_EQ(list.meshes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ExpectNear(list.meshes[i].position, inScene[i].position);
    ExpectNear(list.meshes[i].scale, inScene[i].scale);
  }
  // Size {1, 2, 3} times the level's scale of 2; the vehicle's own scale was left as created.
  ExpectNear(list.meshes[0].scale, {2, 4, 6});
  ExpectNear(list.camera.position, {7, 7, 7});  // the caller's view stays

  vehicle.SetActive(false);
  // With an inactive root the lists are emptied, not left with the meshes of the previous call.
  renderer.BuildObject(vehicle, list);
  EXPECT_TRUE(list.meshes.empty());
  EXPECT_TRUE(list.polylines.empty());
}

TEST_F(SceneRendererTest, StrokesFollowTheirPointsAndNoStaleStrokeOutlivesItsObject) {
  GameObject& a = scene.CreateObject("A");
  LineRenderer& la = Line(a, 1, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  la.width = 0.3f;
  GameObject& b = scene.CreateObject("B");
  Line(b, 2, {{0, 0, 5}, {0, 1, 5}});

  renderer.Build(scene, list);
  ASSERT_EQ(LineTags(), (std::vector<int>{1, 2}));
  // Compared exactly, without a tolerance: for an object left at its initial pose the points must
  // arrive unchanged.
  EXPECT_EQ(list.polylines[0].points, la.points);
  EXPECT_FLOAT_EQ(list.polylines[0].width, 0.3f);

  // A stroke growing while drawn, and another one removed, between two frames.
  la.AddPoint({3, 1, 0});
  b.SetActive(false);
  renderer.Build(scene, list);
  ASSERT_EQ(LineTags(), std::vector<int>{1});
  EXPECT_EQ(list.polylines[0].points.size(), 4u);
  ExpectNear(list.polylines[0].points.back(), {3, 1, 0});
}

// Follows a burst by its age: nothing before Play, particles at 0.1 s, and nothing at 0.6 s
// because the lifetime is 0.5 s.
TEST_F(SceneRendererTest, ParticlesShowOnlyWhileABurstPlays) {
  GameObject& o = scene.CreateObject("Sphere");
  o.transform().SetLocalPosition({0, 3, 0});
  auto& effect = o.AddComponent<ParticleEffect>();
  effect.count = 12;
  effect.lifetime = 0.5f;
  effect.color = Tag(9);

  renderer.Build(scene, list);
  EXPECT_TRUE(list.particles.empty()) << "never played";

  effect.Play();
  scene.RunFrame(0.1f);
  renderer.Build(scene, list);
  ASSERT_FALSE(list.particles.empty());
  EXPECT_LE(list.particles.size(), 12u);
  for (const Particle& p : list.particles) {
    EXPECT_EQ(TagOf(p.color), 9);
    // In 0.1 s a particle can travel at most speed * 0.1 from the object's position; the extra
    // 0.01 allows for rounding.
    EXPECT_LT((p.position - Vec3{0, 3, 0}).Length(), effect.speed * 0.1f + 0.01f) << "thrown from the origin";
  }
  // The same burst at the same age looks the same (a replay shows what the run showed).
  std::vector<Particle> first = list.particles;
  // No frame runs in between, so building must only read the burst and not move it on. Time
  // advances in RunFrame alone.
  renderer.Build(scene, list);
  ASSERT_EQ(list.particles.size(), first.size());
  ExpectNear(list.particles[0].position, first[0].position);

  scene.RunFrame(0.5f);
  renderer.Build(scene, list);
  EXPECT_TRUE(list.particles.empty()) << "past its lifetime";
}

// With no camera in the scene the view falls back to a default CameraView, so a build never
// depends on one being there.
TEST_F(SceneRendererTest, ViewComesFromTheMainCamera) {
  renderer.Build(scene, list);
  ExpectNear(list.camera.position, CameraView{}.position);

  GameObject& o = scene.CreateObject("MainCamera");
  o.transform().SetLocalPosition({10, 1.7f, 0});
  o.transform().SetLocalRotation(Quat::Euler(0, -90, 0));
  auto& camera = o.AddComponent<Camera>();
  camera.SetFieldOfView(40);
  camera.SetClipPlanes(0.3f, 500);
  camera.SetMain(true);

  renderer.Build(scene, list);
  ExpectNear(list.camera.position, {10, 1.7f, 0});
  // A yaw of -90 turns forward, +z, towards -x.
  ExpectNear(list.camera.rotation * Vec3::Forward(), {-1, 0, 0});
  EXPECT_FLOAT_EQ(list.camera.fovY, 40);
  EXPECT_FLOAT_EQ(list.camera.nearPlane, 0.3f);
  EXPECT_FLOAT_EQ(list.camera.farPlane, 500);
}

class SceneRendererUiTest : public SceneRendererTest {
 protected:
  void SetUp() override {
    ui = &UiSystem::Install(scene);
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    ui->SetScreenSize({540, 960});
  }
  // A rectangle `size` pixels, its centre `centre` pixels from the bottom left.
  GameObject& Rect(const std::string& name, Vec2 centre, Vec2 size) {
    GameObject& o = scene.CreateObject(name, canvas);
    auto& rt = o.AddComponent<RectTransform>();
    // Both anchors sit in the bottom left corner, so the size delta is the full size and does not
    // grow with the canvas. With the pivot in the middle, the anchored position is the rectangle's
    // centre.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    return o;
  }

  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(SceneRendererUiTest, RectanglesPicturesAndTextsKeepTheirOrderAndPlaces) {
  Rect("Panel", {100, 200}, {80, 40}).AddComponent<UiImage>().color = Tag(1);
  GameObject& icon = Rect("Icon", {300, 400}, {64, 64});
  auto& picture = icon.AddComponent<UiImage>();
  picture.picture = AssetPath{"sprites/enemy1.png"};
  picture.color = Tag(2);
  icon.transform().SetLocalEulerAngles({0, 0, 30});
  auto& label = Rect("Label", {270, 500}, {200, 60}).AddComponent<Text>();
  label.text = "Go!";
  label.fontSize = 40;
  label.alignment = TextAlignment::Left;

  std::vector<std::string> loaded;
  // Must be set before the first build, which asks for the icon's picture. The lambda refers to a
  // local list, so no build may run after this test body ends.
  renderer.ui().SetPictureLoader([&](const std::string& path) {
    loaded.push_back(path);
    return TextureId(42);
  });
  renderer.Build(scene, list);
  renderer.Build(scene, list);
  EXPECT_EQ(loaded, std::vector<std::string>{"sprites/enemy1.png"}) << "each picture is loaded once";

  ASSERT_EQ(list.ui.size(), 3u);
  const auto* panel = std::get_if<UiQuad>(&list.ui[0]);
  ASSERT_NE(panel, nullptr);
  // The quad starts at its lower left corner: 100 - 80/2 = 60 across and 200 - 40/2 = 180 up.
  EXPECT_FLOAT_EQ(panel->x, 60);
  EXPECT_FLOAT_EQ(panel->y, 180);
  EXPECT_FLOAT_EQ(panel->w, 80);
  EXPECT_FLOAT_EQ(panel->h, 40);
  // Texture 0 stands for no picture: the rectangle is filled with its colour alone.
  EXPECT_EQ(panel->texture, 0u);
  EXPECT_EQ(TagOf(panel->color), 1);

  const auto* iconQuad = std::get_if<UiQuad>(&list.ui[1]);
  ASSERT_NE(iconQuad, nullptr);
  EXPECT_EQ(iconQuad->texture, 42u);
  EXPECT_NEAR(iconQuad->rotationDeg, 30, 1e-3);

  const auto* text = std::get_if<UiText>(&list.ui[2]);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Go!");
  EXPECT_FLOAT_EQ(text->pixelHeight, 40);
  EXPECT_EQ(text->align, UiText::Align::Left);
  // Left-aligned text starts at the edge of its box, 270 - 200/2 = 170, not at the centre.
  EXPECT_FLOAT_EQ(text->x, 170) << "the box's left edge";
  // One line centred in the box: its baseline sits below the centre by about a third of the height.
  EXPECT_GT(text->y, 500 - 40 * 0.5f);
  EXPECT_LT(text->y, 500);
}

// A failed load is remembered just like a successful one. The second build neither calls the
// loader again nor adds a second warning, and the exception does not escape from Build.
TEST_F(SceneRendererUiTest, APictureThatDoesNotLoadIsReportedOnceAndDrawnPlain) {
  auto& image = Rect("Broken", {100, 100}, {50, 50}).AddComponent<UiImage>();
  image.picture = AssetPath{"sprites/missing.png"};
  int calls = 0;
  renderer.ui().SetPictureLoader([&](const std::string& path) -> TextureId {
    ++calls;
    throw std::runtime_error("cannot load texture '" + path + "'");
  });
  renderer.Build(scene, list);
  renderer.Build(scene, list);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(renderer.ui().warnings().size(), 1u);
  EXPECT_NE(renderer.ui().warnings()[0].find("sprites/missing.png"), std::string::npos);
  ASSERT_EQ(list.ui.size(), 1u);
  // The quad stays in the list with texture 0, so a missing file costs the picture but not the
  // rectangle.
  EXPECT_EQ(std::get<UiQuad>(list.ui[0]).texture, 0u);
}

}  // namespace
}  // namespace engine
