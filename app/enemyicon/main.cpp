// inkderby-enemyicon: draws the enemy of a level (or an enemy template) as the start screen's icon, a PNG
// with a transparent background, using the game's own loader, components and renderer.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/enemyicon/EnemyIconRender.h"
#include "app/game/ExitCode.h"

namespace {

int Fail(const std::string& message, int code) {
  std::cerr << "inkderby-enemyicon: " << message << '\n';
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  enemyicon::IconRequest request;
  std::string out;
  CLI::App cli{"Draws a level's enemy (or an enemy template) as a square PNG with a transparent background."};
  cli.add_option("template", request.templatePath,
                 "Template relative to the assets folder: levels/level1.json or enemies/enemy1.json")
      ->required();
  cli.add_option("--assets", request.assetsDir, "Assets folder (default: the source tree's)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--out", out, "PNG file to write")->required();
  cli.add_option("--size", request.size, "Width and height in pixels (default 256)")
      ->check(CLI::Range(16, 4096));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // Said before the game boots, so a mistyped folder costs nothing.
  std::filesystem::path folder = std::filesystem::absolute(out).parent_path();
  if (!std::filesystem::is_directory(folder))
    return Fail(out + ": cannot write: no folder " + folder.string(), 2);

  engine::Image picture;
  try {
    picture = enemyicon::RenderEnemyIcon(request);
  } catch (const enemyicon::IconError& e) {
    return Fail(e.what(), 2);
  } catch (const std::exception& e) {
    return Fail(e.what(), app::ExitCodeFor(e));
  }
  try {
    engine::WritePng(picture, out);
  } catch (const std::exception& e) {
    return Fail(e.what(), 2);
  }
  std::cerr << "inkderby-enemyicon: wrote " << out << " (" << picture.width << "x" << picture.height << ")\n";
  return 0;
}
