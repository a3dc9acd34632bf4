// inkderby-spritegen: draws the game's pictures (enemy icon, star, marker, app icon) into a
// folder as PNGs.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "../GeneratorCommandLine.h"
#include "Sprites.h"

// Draws and writes the pictures one after another, so a failure returns 1 but leaves the earlier
// PNGs in the folder.
int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  constexpr const char* About =
      "Draws enemy1.png, star.png, pointer.png and the app icons icon-192.png, icon-512.png into a folder.";
  // A returned value ends the run with that exit code before anything is drawn.
  if (auto exit = tools::ParseGeneratorCommandLine("inkderby-spritegen", About, argc, argv, out))
    return *exit;
  try {
    auto write = [&](const std::string& name, const spritegen::Canvas& canvas) {
      std::filesystem::path path = out / name;
      canvas.WritePng(path.string());
      std::printf("%s: %dx%d\n", path.string().c_str(), canvas.width(), canvas.height());
    };
    write("enemy1.png", spritegen::EnemyIcon());
    write("star.png", spritegen::Star());
    write("pointer.png", spritegen::Pointer());
    // AppIcon throws std::out_of_range outside 16 to 4096 pixels, so sizes added here must stay
    // within that; 192 gives icon-192.png.
    for (int size : {192, 512}) write("icon-" + std::to_string(size) + ".png", spritegen::AppIcon(size));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkderby-spritegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
