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

}  // namespace

engine::Image RenderEnemyIcon(const IconRequest& request) {
  if (request.size < 1) throw std::invalid_argument("RenderEnemyIcon: the size must be positive");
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
