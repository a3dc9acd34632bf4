// Whole runs of inkderby-enemyicon on SDL's offscreen driver: the picture it writes, and its answers to bad
// input. Pictures are judged by shape, not pixel by pixel (software GL differs between machines); runs that
// need a GL context skip, saying why, where none can be made.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include "tests/support/RunCommand.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

class EnemyIconTool : public ::testing::Test {
 protected:
  // An assets folder of the game's own files plus the fixtures, so templates resolve as they do in the game.
  void SetUp() override {
    fs::create_directories(assets() / "fixtures");
    for (const auto& entry : fs::directory_iterator(INKDERBY_ASSETS))
      fs::create_symlink(entry.path(), assets() / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(ENEMYICON_FIXTURES))
      fs::copy_file(entry.path(), assets() / "fixtures" / entry.path().filename());
  }
  fs::path assets() const { return dir_ / "assets"; }

  int Run(const std::string& args) {
    fs::path log = dir_ / "log.txt";
    return RunCommand(
        "SDL_VIDEODRIVER=offscreen '" INKDERBY_ENEMYICON "' --assets '" + assets().string() + "' " + args,
        log, log_);
  }
  bool NoContext(int code) const { return NoGlContext(code, log_); }

  ScratchDir dir_;
  std::string log_;
};

TEST_F(EnemyIconTool, DrawsTheVehicleAloneFillingATransparentSquare) {
  const std::tuple<std::string, std::string, int> cases[] = {
      {"fixtures/enemy.json", "--size 200", 200}, {"templates/body.json", "", 256},  // the default size
  };
  for (const auto& [templ, sizeArg, size] : cases) {
    SCOPED_TRACE(templ);
    const fs::path out = dir_ / "icon.png";
    fs::remove(out);
    int code = Run(templ + " --out '" + out.string() + "' " + sizeArg);
    if (NoContext(code)) GTEST_SKIP() << "no OpenGL 3.3 context on the offscreen driver: " << log_;
    ASSERT_EQ(code, 0) << log_;

    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(out.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    std::vector<stbi_uc> rgba(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(w, size);
    ASSERT_EQ(h, size);
    EXPECT_EQ(channels, 4) << "RGBA";

    long covered = 0;
    int left = w, right = -1, top = h, bottom = -1;
    std::set<int> colours;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const stbi_uc* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
        if (p[3] == 0) continue;
        ++covered;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
        if (p[3] == 255) colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      }
    const double share = double(covered) / double(w * h);
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.90);
    EXPECT_GT(colours.size(), 3u) << "shaded parts in their own colours, not a silhouette";
    // Framed: nothing cut at the edges, and as wide or as tall as most of the picture.
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LT(right, w - 1);
    EXPECT_LT(bottom, h - 1);
    EXPECT_GT(std::max(right - left, bottom - top), size * 3 / 4);
  }
}

TEST_F(EnemyIconTool, BadInputIsNamedAndEndsWithCodeTwo) {
  std::ofstream(assets() / "fixtures" / "broken.json") << R"({"name": "Enemy", "children": [)";
  std::ofstream(assets() / "fixtures" / "bare.json") << R"({"name": "Enemy"})";
  const fs::path out = dir_ / "icon.png";
  const std::string to = " --out '" + out.string() + "'";
  const std::pair<std::string, std::string> cases[] = {
      {"fixtures/level-without-enemy.json" + to, "no enemy in fixtures/level-without-enemy.json"},
      {"fixtures/missing.json" + to, "fixtures/missing.json"},
      {"fixtures/broken.json" + to, "fixtures/broken.json"},
      {"fixtures/bare.json" + to, "fixtures/bare.json: the vehicle shows no meshes"},
      {"fixtures/enemy.json --out '" + (dir_ / "no" / "such" / "icon.png").string() + "'",
       "no/such/icon.png"},
      {"fixtures/enemy.json --size 3" + to, "--size"},
      {"fixtures/enemy.json", "--out"},
  };
  for (const auto& [args, says] : cases) {
    EXPECT_EQ(Run(args), 2) << args << "\n" << log_;
    EXPECT_NE(log_.find(says), std::string::npos) << args << "\n" << log_;
    EXPECT_FALSE(fs::exists(out)) << args;
  }
}

}  // namespace
