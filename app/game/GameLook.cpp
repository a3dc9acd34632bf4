#include "app/game/GameLook.h"

#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

// A font shipped with the assets wins over the system's, so a packaged game looks the same everywhere.
std::string FontPath(const std::string& assetsDir) {
  fs::path shipped = fs::path(assetsDir) / "fonts" / "DejaVuSans.ttf";
  return fs::exists(shipped) ? shipped.string() : std::string(SystemFont);
}

// Softer than the renderer's neutral defaults: the levels' bright ground would otherwise burn to a flat lime
// under full sun plus sky, and the faces turned from the light would lose their shape.
void ApplyGameLighting(engine::RenderList& list) {
  list.lightColor = {0.78f, 0.76f, 0.7f, 1};
  list.ambientSky = {0.36f, 0.4f, 0.48f, 1};
  list.ambientGround = {0.26f, 0.24f, 0.2f, 1};
}

}  // namespace app
