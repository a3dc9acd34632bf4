/*
 * Boots one headless dev host on scratch folders at the first Game() call and returns that same
 * instance afterwards; library stays null until FreshLibrary runs.
 */
#include "fuzz/BootedGame.h"

#include "fuzz/Scratch.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLocator.h"

namespace fuzz {

namespace fs = std::filesystem;

void BootedGame::FreshLibrary() {
  auto next = std::make_unique<engine::TemplateLibrary>(assets.string());
  host->scene().SetTemplates(next.get());
  // The scene already points at the new library here, because this assignment destroys the old
  // one.
  library = std::move(next);
}

void BootedGame::StartLevel() {
  host->scene().time().timeScale = 1;
  game::GameManager* gm = game::ServiceLocator::GameManager();
  // Without a manager or handlers, only the time scale is reset.
  if (gm && gm->OnStart.HasHandlers()) gm->OnStart.Raise();
}

BootedGame& Game() {
  static BootedGame* game = [] {
    auto* g = new BootedGame;
    const fs::path& base = ScratchFolder();
    g->assets = base / "assets";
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
