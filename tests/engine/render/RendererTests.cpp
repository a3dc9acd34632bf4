// Draws known RenderLists into a real GL context and reads the pixels back. Runs under X when DISPLAY is set,
// otherwise on SDL's offscreen driver; skips (with the reason) when no OpenGL 3.3 context can be made.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/platform/ScreenCoords.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ViewCamera.h"

namespace engine {

void PrintTo(const Color& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

namespace {

constexpr float Tolerance = 2.5f / 255.0f;

bool Near(Color a, Color b, float tolerance = Tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowSettings settings;
      settings.hidden = true;
      window = Window::Create(settings).release();
      renderer = new Renderer();
      renderer->Init(*window, {INKDERBY_TEST_FONT});
    } catch (const std::exception& e) {
      skipReason = e.what();
      delete renderer;
      renderer = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete renderer;
    delete window;
    renderer = nullptr;
    window = nullptr;
  }
  void SetUp() override {
    if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context: " << skipReason;
  }

  // A camera ten units behind the origin looking along +z, no ambient light and white light travelling along
  // +z (from the camera into the scene), over a black background.
  static RenderList Scene() {
    RenderList list;
    list.camera.position = {0, 0, -10};
    list.camera.fovY = 60;
    list.clearColor = {0, 0, 0, 1};
    list.lightDirection = {0, 0, 1};
    list.lightColor = {1, 1, 1, 1};
    list.ambientSky = {0, 0, 0, 1};
    list.ambientGround = {0, 0, 0, 1};
    return list;
  }
  static Image Render(const RenderList& list) {
    renderer->Draw(list);
    return renderer->ReadPixels();
  }
  static Vec2 ScreenSize() {
    PixelSize s = window->DrawableSize();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  /// Where the game's camera, at the list's viewpoint, shows `world`.
  static Vec2 Project(const RenderList& list, Vec3 world) {
    return support::ViewCamera(list.camera, ScreenSize()).Pixel(world);
  }
  static Color At(const Image& image, Vec2 bottomLeft) {
    return image.AtBottomLeft(static_cast<int>(bottomLeft.x), static_cast<int>(bottomLeft.y));
  }

  static Window* window;
  static Renderer* renderer;
  static std::string skipReason;
};
Window* RendererTest::window = nullptr;
Renderer* RendererTest::renderer = nullptr;
std::string RendererTest::skipReason;

TEST_F(RendererTest, MeshesLandWhereTheCameraMathProjectsThem) {
  RenderList list = Scene();
  list.clearColor = {0.1f, 0.2f, 0.3f, 1};
  struct Placed {
    Vec3 position;
    Color color;
    int dx, dy;  // side of the screen centre it must appear on
  };
  const Placed placed[] = {
      {{0, 0, 0}, {1, 0, 0, 1}, 0, 0}, {{3, 0, 0}, {0, 1, 0, 1}, 1, 0},   {{-3, 0, 0}, {1, 1, 0, 1}, -1, 0},
      {{0, 4, 0}, {0, 0, 1, 1}, 0, 1}, {{0, -4, 0}, {1, 0, 1, 1}, 0, -1},
  };
  for (const Placed& p : placed)
    list.meshes.push_back({MeshKind::Sphere, p.position, {}, {1.5f, 1.5f, 1.5f}, p.color});
  Image image = Render(list);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  EXPECT_TRUE(Near(image.AtBottomLeft(2, 2), list.clearColor)) << "the clear colour fills the background";
  Vec2 centre = ScreenSize() * 0.5f;
  for (const Placed& p : placed) {
    Vec2 px = Project(list, p.position);
    SCOPED_TRACE(::testing::Message() << "sphere at " << p.position.x << ", " << p.position.y);
    EXPECT_EQ(px.x > centre.x + 1 ? 1 : px.x < centre.x - 1 ? -1 : 0, p.dx);
    EXPECT_EQ(px.y > centre.y + 1 ? 1 : px.y < centre.y - 1 ? -1 : 0, p.dy);
    Color seen = At(image, px);
    // Lit from the camera's side: the channels the sphere has are bright, the others stay dark.
    for (auto [want, got] : {std::pair{p.color.r, seen.r}, {p.color.g, seen.g}, {p.color.b, seen.b}}) {
      if (want > 0.5f)
        EXPECT_GT(got, 0.8f);
      else
        EXPECT_LT(got, 0.35f);  // the white highlight adds a little to every channel
    }
  }
}

// The whole way from the picture to play: the pixel of the screenshot where a world point is drawn, given to
// the game as a pointer in the screenshot's own frame (top left, as scripts and xdotool give it) and routed
// as the host routes it, makes the camera's ray that the drawing input casts, and that ray hits the point.
// The camera is turned, rolled and narrower than the default, and the points sit off the screen's centre, so
// a renderer and a camera that disagreed about any of it would miss.
TEST_F(RendererTest, APointIsDrawnAtThePixelWhoseClickHitsIt) {
  const Vec2 screen = ScreenSize();
  engine::Scene world;
  UiSystem& ui = UiSystem::Install(world);
  ui.SetScreenSize(screen);
  GameObject& eye = world.CreateObject("Camera");
  eye.transform().SetPositionAndRotation({4, 3, -6}, LookRotation({-4, -2.5f, 6}) * Quat::Euler(0, 0, 15));
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetFieldOfView(50);
  camera.SetScreenSize(screen);
  camera.SetMain(true);

  struct Marker {
    Vec3 at;
    Color color;
  };
  const Marker markers[] = {{{0, 0, 0}, {1, 0, 0, 1}},
                            {{1.2f, 0.6f, 0.8f}, {0, 1, 0, 1}},
                            {{-1.6f, -1.2f, -0.5f}, {0, 0, 1, 1}},
                            {{0.4f, 1.4f, -1.2f}, {1, 1, 0, 1}}};
  for (const Marker& m : markers) {
    GameObject& o = world.CreateObject("Marker");
    o.transform().SetPosition(m.at);
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.size = {0.2f, 0.2f, 0.2f};
    mesh.color = m.color;
  }
  RenderList list = Scene();
  // Flat colours, so a marker's pixels are all of its colour and their centre is the middle of its picture.
  list.lightColor = {0, 0, 0, 1};
  list.ambientSky = list.ambientGround = {1, 1, 1, 1};
  SceneRenderer().Build(world, list);
  Image image = Render(list);

  for (const Marker& m : markers) {
    SCOPED_TRACE(::testing::Message() << "marker at " << m.at.x << ", " << m.at.y << ", " << m.at.z);
    // The middle of the marker's pixels, counted from the top left as in the screenshot.
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (Near(image.At(x, y), m.color, 0.25f)) sumX += x + 0.5, sumY += y + 0.5, ++count;
    ASSERT_GT(count, 20) << "the marker is drawn";
    const Vec2 drawn = TopLeftToPixels({sumX / count, sumY / count}, screen, screen);

    ScreenPoint seen = camera.WorldToScreenPoint(m.at);
    ASSERT_TRUE(seen.inFront);
    EXPECT_LT((seen.pixels - drawn).Length(), 0.5f)
        << "drawn at " << drawn.x << ", " << drawn.y << "; the camera says " << seen.pixels.x << ", "
        << seen.pixels.y;

    world.input().BeginFrame();
    world.input().SetPointer(drawn, true);
    ui.ProcessInput();
    ASSERT_TRUE(world.input().PointerWentDown()) << "no control took the press";
    Ray ray = camera.ScreenPointToRay(world.input().PointerPosition());
    Vec3 toPoint = m.at - ray.origin;
    float missed = (toPoint - ray.direction * Dot(toPoint, ray.direction)).Length();
    // One pixel at the point's depth, in world units; the two agree to a fraction of one.
    float pixel = seen.depth * 2 * std::tan(camera.fieldOfView() * Deg2Rad / 2) / screen.y;
    EXPECT_LT(missed, pixel / 2) << "the click's ray passes the point by " << missed / pixel << " pixels";
    world.input().BeginFrame();
    world.input().SetPointer(drawn, false);
    ui.ProcessInput();
  }
}

TEST_F(RendererTest, EveryKindShowsItsLitOutsideFace) {
  // With culling of back faces, a wrong winding would show the unlit inside of the far side instead.
  struct Case {
    MeshKind kind;
    Quat rotation;
    const char* name;
  };
  const Case cases[] = {{MeshKind::Sphere, {}, "sphere"},
                        {MeshKind::Box, {}, "box"},
                        {MeshKind::Cylinder, {}, "cylinder"},
                        {MeshKind::Capsule, {}, "capsule"},
                        {MeshKind::Plane, Quat::Euler(-90, 0, 0), "plane turned to face the camera"},
                        {MeshKind::Box, Quat::Euler(0, 30, 0), "box turned right"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderList list = Scene();
    list.meshes.push_back({c.kind, {0, 0, 0}, c.rotation, {3, 3, 3}, {0.6f, 0.6f, 0.6f, 1}});
    Color seen = At(Render(list), ScreenSize() * 0.5f + Vec2{20, 20});
    EXPECT_GT(seen.r, 0.45f) << seen.r;
    EXPECT_NEAR(seen.r, seen.g, Tolerance);
  }
}

TEST_F(RendererTest, LightFromAboveLightsTopsAndHemisphereAmbientKeepsUndersidesVisible) {
  RenderList list = Scene();
  list.lightDirection = {0, -1, 0};
  list.ambientSky = {0, 0, 0, 1};
  list.ambientGround = {0.3f, 0.3f, 0.3f, 1};
  list.meshes.push_back({MeshKind::Sphere, {0, 0, 0}, {}, {6, 6, 6}, {1, 1, 1, 1}});
  Image image = Render(list);
  Color top = At(image, Project(list, {0, 2.5f, -1.2f}));
  Color bottom = At(image, Project(list, {0, -2.5f, -1.2f}));
  EXPECT_GT(top.r, 0.6f);
  EXPECT_LT(bottom.r, top.r - 0.3f);
  EXPECT_GT(bottom.r, 0.15f) << "the ground's ambient reaches the underside";
}

TEST_F(RendererTest, BlendedMeshesRibbonsAndParticles) {
  RenderList list = Scene();
  list.meshes.push_back({MeshKind::Box, {0, 3, 0}, {}, {2, 2, 2}, {1, 1, 1, 0.5f}});
  Polyline line;
  line.points = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
  line.width = 0.5f;
  line.color = {1, 1, 0, 1};
  list.polylines.push_back(line);
  list.particles.push_back({{0, -3, 0}, 2.0f, {1, 0, 1, 1}});
  Image image = Render(list);

  Color glass = At(image, Project(list, {0.3f, 3.3f, -1}));
  EXPECT_GT(glass.r, 0.3f);
  EXPECT_LT(glass.r, 0.8f) << "half see-through over black";
  EXPECT_TRUE(Near(At(image, Project(list, {1.5f, 0, 0})), {1, 1, 0, 1})) << "ribbons are unlit";
  EXPECT_TRUE(Near(At(image, Project(list, {1.5f, 0.4f, 0})), {0, 0, 0, 1})) << "and only as wide as asked";
  EXPECT_TRUE(Near(At(image, Project(list, {0, -3, 0})), {1, 0, 1, 1}));
  EXPECT_TRUE(Near(At(image, Project(list, {0.9f, -2.1f, 0})), {0, 0, 0, 1})) << "particles are round";
}

TEST_F(RendererTest, UiQuadsCoverTheSceneInListOrder) {
  RenderList list = Scene();
  list.meshes.push_back({MeshKind::Sphere, {0, 0, 0}, {}, {8, 8, 8}, {1, 0, 0, 1}});
  list.ui.push_back(UiQuad{.x = 10, .y = 10, .w = 100, .h = 50, .color = {0, 1, 0, 1}});
  list.ui.push_back(UiQuad{.x = 60, .y = 30, .w = 100, .h = 50, .color = {0, 0, 1, 1}});
  list.ui.push_back(UiQuad{.x = 250, .y = 460, .w = 40, .h = 40, .color = {1, 1, 1, 0.5f}});
  // 200x20 turned a quarter about its centre (300, 410): now 20 wide and 200 tall.
  list.ui.push_back(UiQuad{.x = 200, .y = 400, .w = 200, .h = 20, .rotationDeg = 90, .color = {0, 1, 1, 1}});
  Image image = Render(list);
  EXPECT_TRUE(Near(image.AtBottomLeft(20, 20), {0, 1, 0, 1}));
  EXPECT_TRUE(Near(image.AtBottomLeft(100, 50), {0, 0, 1, 1})) << "the later quad is on top";
  EXPECT_TRUE(Near(image.AtBottomLeft(5, 5), {0, 0, 0, 1}));
  EXPECT_TRUE(Near(image.AtBottomLeft(10, 10), {0, 1, 0, 1})) << "the corner pixel belongs to the quad";
  EXPECT_TRUE(Near(image.AtBottomLeft(9, 9), {0, 0, 0, 1}));
  Color half = image.AtBottomLeft(270, 480);
  EXPECT_GT(half.g, 0.3f);
  EXPECT_LT(half.g, 0.7f) << "blended over the red sphere";
  EXPECT_GT(half.r, 0.5f);
  EXPECT_TRUE(Near(image.AtBottomLeft(300, 490), {0, 1, 1, 1}));
  EXPECT_FALSE(Near(image.AtBottomLeft(380, 410), {0, 1, 1, 1}));
}

TEST_F(RendererTest, TexturesKeepTheirTopRowAtTheTop) {
  // 2x2: red, green on the top row; blue, white below.
  std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  TextureId made = renderer->CreateTexture(2, 2, rgba);
  ScratchDir dir;
  std::string path = (dir / "texture.png").string();
  ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 2, 4, rgba.data(), 8));
  TextureId loaded = renderer->LoadTexture(path);
  EXPECT_EQ(renderer->TextureSize(loaded).width, 2);

  for (TextureId id : {made, loaded}) {
    RenderList list = Scene();
    list.ui.push_back(UiQuad{.x = 0, .y = 0, .w = 200, .h = 200, .texture = id});
    list.ui.push_back(
        UiQuad{.x = 300, .y = 0, .w = 200, .h = 200, .color = {0.5f, 0.5f, 0.5f, 1}, .texture = id});
    // Only the left half of the picture, stretched.
    list.ui.push_back(UiQuad{.x = 0, .y = 300, .w = 200, .h = 200, .texture = id, .uvMax = {0.5f, 1}});
    Image image = Render(list);
    EXPECT_TRUE(Near(image.AtBottomLeft(50, 150), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(image.AtBottomLeft(150, 150), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(image.AtBottomLeft(50, 50), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(image.AtBottomLeft(150, 50), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(image.AtBottomLeft(350, 150), {0.5f, 0, 0, 1})) << "tinted";
    EXPECT_TRUE(Near(image.AtBottomLeft(50, 450), {1, 0, 0, 1}));
    Color rightEdge =
        image.AtBottomLeft(190, 450);  // filtering blends in the next column, but red still leads
    EXPECT_GT(rightEdge.r, rightEdge.g);
  }
  renderer->DestroyTexture(made);
  EXPECT_EQ(renderer->TextureSize(made).width, 0);
}

TEST_F(RendererTest, BadTexturesAndFontsNameTheFile) {
  ScratchDir dir;
  std::string missing = (dir / "missing-picture.png").string();
  try {
    renderer->LoadTexture(missing);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(renderer->CreateTexture(2, 2, std::vector<std::uint8_t>(15)), std::runtime_error);
  Renderer other;
  try {
    other.Init(*window, {"/nonexistent/Font.ttf"});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/Font.ttf"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(other.Initialized());
}

TEST_F(RendererTest, TextIsCrispAndStaysInItsMeasuredBox) {
  RenderList list = Scene();
  UiText text{.text = "HIT",
              .x = 270,
              .y = 500,
              .pixelHeight = 48,
              .color = {1, 1, 1, 1},
              .align = UiText::Align::Center};
  list.ui.push_back(text);
  Image image = Render(list);
  TextMetrics m = renderer->MeasureText(text.text, text.pixelHeight);
  int inside = 0, solid = 0, outside = 0;
  for (int y = 400; y < 600; ++y)
    for (int x = 100; x < 440; ++x) {
      float v = image.AtBottomLeft(x, y).r;
      if (v < 0.05f) continue;
      bool inBox = x >= 270 - m.width / 2 - 2 && x <= 270 + m.width / 2 + 2 && y >= 500 - m.descent - 1 &&
                   y <= 500 + m.ascent + 1;
      (inBox ? inside : outside)++;
      if (v > 0.99f) ++solid;
    }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  // Straight stems on whole pixels come out fully white, not smeared over two columns.
  EXPECT_GT(solid, inside / 2);
}

TEST_F(RendererTest, SameListSamePixelsAndScreenshotsMatchTheScreen) {
  RenderList list = Scene();
  list.clearColor = {0.3f, 0.5f, 0.7f, 1};
  for (int i = 0; i < 30; ++i)
    list.meshes.push_back({MeshKind::Sphere,
                           {std::sin(i * 1.3f) * 4, std::cos(i * 0.7f) * 6, i * 0.2f},
                           Quat::Euler(i * 10.0f, i * 7.0f, 0),
                           {1, 1, 1},
                           {0.2f + i * 0.02f, 0.5f, 0.3f, 1}});
  list.ui.push_back(UiQuad{.x = 0, .y = 910, .w = 50, .h = 50, .color = {1, 0, 0, 1}});
  list.ui.push_back(UiText{.text = "Level 1", .x = 100, .y = 100, .pixelHeight = 30});
  Image first = Render(list);
  Image second = Render(list);
  EXPECT_TRUE(first.rgba == second.rgba);

  ScratchDir dir;
  std::string path = (dir / "screenshot.png").string();
  renderer->Screenshot(path);
  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr) << path;
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // The screenshot's first row is the top of the screen, where the red quad sits.
  EXPECT_EQ(png[0], 255);
  EXPECT_EQ(png[1], 0);
  EXPECT_EQ(png[3], 255);
  EXPECT_TRUE(std::equal(second.rgba.begin(), second.rgba.end(), png));
  stbi_image_free(png);

  EXPECT_THROW(renderer->Screenshot("/nonexistent-dir/shot.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine
