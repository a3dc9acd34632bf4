// inkderby-spritegen: draws the game's pictures (enemy icons, star, button face) into a folder as PNGs.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Sprites.h"

namespace {

int Usage(std::FILE* to, int code) {
  std::fprintf(to,
               "usage: inkderby-spritegen [--out DIR]\n"
               "Draws enemy1.png .. enemy3.png, star.png and button.png into DIR (default: .).\n"
               "The output is the same, byte for byte, on every run.\n");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(stdout, 0);
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "inkderby-spritegen: unknown or incomplete option \"%s\"\n", arg.c_str());
      return Usage(stderr, 2);
    }
  }
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "inkderby-spritegen: --out %s: not a directory\n", out.string().c_str());
    return 2;
  }
  try {
    auto write = [&](const std::string& name, const spritegen::Canvas& canvas) {
      std::filesystem::path path = out / name;
      canvas.WritePng(path.string());
      std::printf("%s: %dx%d\n", path.string().c_str(), canvas.width(), canvas.height());
    };
    for (int level = 0; level < spritegen::EnemyIconCount; ++level)
      write("enemy" + std::to_string(level + 1) + ".png", spritegen::EnemyIcon(level));
    write("star.png", spritegen::Star());
    write("button.png", spritegen::ButtonFace());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkderby-spritegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
