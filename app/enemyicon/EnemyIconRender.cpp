/*
 * Turns a vehicle's object tree into a picture with a transparent background. Both entry points
 * build a render list from the tree, light it, fit the camera to its meshes, and draw it once over
 * black and once over white so that Matte can work out the alpha. One boots a headless host and a
 * hidden window for a template; the other borrows a running game's renderer and crops the result.
 * The list must be filled before framing, since the camera is computed from its meshes.
 */
#include "app/enemyicon/EnemyIconRender.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/enemyicon/EnemyTree.h"
#include "app/enemyicon/IconFraming.h"
#include "app/enemyicon/IconMatte.h"
#include "app/game/GameHost.h"
#include "app/game/GameLook.h"
#include "engine/core/Template.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace enemyicon {

namespace fs = std::filesystem;

namespace {

constexpr int MaxDrawnSize = 2048;
constexpr int MaxSupersampling = 4;

// The game's progress and analytics go here and vanish with the run: an icon must not touch a player's data.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the trailing X's inside the string it is given, so the pattern is a
    // writable local and holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "inkderby-enemyicon-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error(pattern + ": cannot create a scratch data folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The enemy's own object and the parents between it and the vehicle are shown even when authored inactive:
// the icon pictures the enemy the player will meet, not its state before the launch.
void ShowEnemy(const LevelEnemy& enemy) {
  // Walks up from the marked object and stops after the vehicle, so the level root is not touched;
  // siblings keep their authored state.
  for (engine::GameObject* o = enemy.marked; o; o = o->parent()) {
    o->SetActive(true);
    if (o == enemy.vehicle) break;
  }
}

engine::Image DrawOver(engine::Renderer& renderer, engine::RenderList& list, engine::Color background) {
  list.clearColor = background;
  renderer.Draw(list);
  return renderer.ReadPixels();
}

// The smallest square about the picture's opaque pixels (a little margin kept), inside the picture.
engine::Image CropToSquare(const engine::Image& image) {
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return image;
  // The + 1 is there because x1 - x0 is one less than the pixel count. Columns 100 to 299 and rows
  // 150 to 249 of an 800x600 picture give 199 * 21 / 20 + 1 = 209, and left = (399 - 209) / 2 =
  // 95.
  const int side = std::min({std::max(x1 - x0, y1 - y0) * 21 / 20 + 1, image.width, image.height});
  const int left = std::clamp((x0 + x1 - side) / 2, 0, image.width - side);
  const int top = std::clamp((y0 + y1 - side) / 2, 0, image.height - side);
  engine::Image out;
  out.width = out.height = side;
  out.rgba.resize(std::size_t(side) * std::size_t(side) * 4);
  for (int y = 0; y < side; ++y)
    std::copy_n(&image.rgba[(std::size_t(top + y) * std::size_t(image.width) + std::size_t(left)) * 4],
                std::size_t(side) * 4, &out.rgba[std::size_t(y) * std::size_t(side) * 4]);
  return out;
}

}  // namespace

engine::Image DrawVehicleIcon(engine::Renderer& renderer, const engine::GameObject& vehicle) {
  engine::SceneRenderer sceneRenderer;
  engine::RenderList list;
  sceneRenderer.BuildObject(vehicle, list);
  if (list.meshes.empty()) throw IconError(vehicle.name() + ": the vehicle shows no meshes to draw");
  app::ApplyGameLighting(list);
  // Read only for its size: the camera's aspect has to match the target the renderer draws into,
  // and these pixels are dropped.
  const engine::Image probe = renderer.ReadPixels();
  list.camera = FrameMeshes(list.meshes, float(probe.width) / float(std::max(probe.height, 1)));
  // The two draws may run in either order, as each sets its own clear colour and reads back before
  // returning; Matte needs the black one first.
  return CropToSquare(Matte(DrawOver(renderer, list, {0, 0, 0, 1}), DrawOver(renderer, list, {1, 1, 1, 1})));
}

engine::Image RenderEnemyIcon(const IconRequest& request) {
  if (request.size < 1) throw std::invalid_argument("RenderEnemyIcon: the size must be positive");
  // Declared before the host so that it is destroyed after it, and the folder outlasts the host
  // even when something below throws.
  ScratchFolder data;
  app::HostOptions options;
  options.headless = true;
  options.assetsDir = request.assetsDir;
  options.dataDir = data.path().string();
  app::GameHost host(options);
  host.Boot();
  for (const std::string& w : host.warnings()) std::cerr << "inkderby-enemyicon: warning: " << w << '\n';
  engine::Scene& scene = host.scene();
  engine::GameObject& root = scene.templates()->Instantiate(scene, {request.templatePath});

  engine::GameObject* vehicle = &root;
  if (IsLevel(root)) {
    LevelEnemy enemy = FindLevelEnemy(root);
    if (!enemy) throw IconError("no enemy in " + request.templatePath);
    ShowEnemy(enemy);
    vehicle = enemy.vehicle;
  } else {
    vehicle->SetActive(true);  // as a level's enemy: pictured as met, not as it waits for the launch
  }

  engine::SceneRenderer sceneRenderer;
  engine::RenderList list;
  sceneRenderer.BuildObject(*vehicle, list);
  if (list.meshes.empty()) throw IconError(request.templatePath + ": the vehicle shows no meshes to draw");
  app::ApplyGameLighting(list);
  list.camera = FrameMeshes(list.meshes, 1.0f);

  // Drawn larger and scaled down: the offscreen driver offers no multisampling, and an icon's edges show.
  const int factor = std::clamp(MaxDrawnSize / request.size, 1, MaxSupersampling);
  // An exact multiple of the requested size, as Downsample demands. Size 256 gives 2048 / 256 = 8,
  // capped to 4, so 1024 is drawn; size 1000 gives 2 and 2000; size 4096 gives 0, raised to 1, and
  // is drawn unscaled.
  const int drawn = request.size * factor;
  engine::WindowSettings settings;
  settings.title = "Ink Derby enemy icon";
  settings.width = settings.height = drawn;
  settings.hidden = true;
  settings.resizable = false;
  std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
  engine::PixelSize drawable = window->DrawableSize();
  if (drawable.width != drawn || drawable.height != drawn)
    throw std::runtime_error("the window's drawable is " + std::to_string(drawable.width) + "x" +
                             std::to_string(drawable.height) + ", not " + std::to_string(drawn) + "x" +
                             std::to_string(drawn));
  engine::Renderer renderer;
  renderer.Init(*window, {app::FontPath(host.options().assetsDir)});
  engine::Image picture = Downsample(
      Matte(DrawOver(renderer, list, {0, 0, 0, 1}), DrawOver(renderer, list, {1, 1, 1, 1})), factor);
  host.Shutdown();
  return picture;
}

}  // namespace enemyicon
