/*
 * Boots one headless game per process in a temporary folder and puts it back into a known state
 * between inputs. Game does the booting and registers the folder's removal at exit; library stays
 * null until FreshLibrary is first called.
 */
#include "fuzz/BootedGame.h"

#include <unistd.h>

#include <cstdlib>

#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace fuzz {

namespace fs = std::filesystem;

void BootedGame::FreshLibrary() {
  auto next = std::make_unique<engine::TemplateLibrary>(assets.string());
  // The scene is switched over before the assignment below destroys the old library, so it never
  // points at a freed one.
  host->scene().SetTemplates(next.get());
  library = std::move(next);
}

void BootedGame::StartLevel() {
  // An earlier input may have left the game paused or slowed.
  host->scene().time().timeScale = 1;
  game::GameManager* gm = game::ServiceLocator::GameManager();
  if (gm && gm->OnStart.HasHandlers()) gm->OnStart.Raise();
}

BootedGame& Game() {
  static BootedGame* game = [] {
    auto* g = new BootedGame;
    // The process id keeps fuzzing processes that run side by side out of each other's folders.
    fs::path base = fs::temp_directory_path() / ("inkderby-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(base);
    g->assets = base / "assets";
    fs::create_directories(g->assets);
    for (const auto& entry : fs::directory_iterator(INKDERBY_ASSETS))
      fs::create_symlink(entry.path(), g->assets / entry.path().filename());
    // Static, because atexit takes a plain function pointer and the lambda therefore can't
    // capture.
    static fs::path cleanup = base;
    // remove_all removes the links, never what they point at.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(cleanup, ec);
    });
    app::HostOptions o;
    o.headless = true;
    o.dev = true;
    o.assetsDir = g->assets.string();
    o.dataDir = (base / "data").string();
    g->host = std::make_unique<app::GameHost>(o);
    g->host->Boot();
    g->host->warnings().clear();
    return g;
  }();
  return *game;
}

}  // namespace fuzz
