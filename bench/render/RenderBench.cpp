// CPU cost of a typical driving frame: building a RenderList of 300 spheres, 20 strokes and a 30-element UI,
// and submitting it. Needs a GL context (X via DISPLAY, else SDL's offscreen driver); skips without one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct Context {
  std::unique_ptr<Window> window;
  Renderer renderer;
  std::string error;
};

Context& Shared() {
  static Context* context = [] {
    auto* c = new Context();
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowSettings settings;
      settings.hidden = true;
      c->window = Window::Create(settings);
      c->renderer.Init(*c->window);
    } catch (const std::exception& e) {
      c->error = e.what();
    }
    return c;
  }();
  return *context;
}

void BuildFrame(RenderList& list, int frame) {
  list.meshes.clear();
  list.polylines.clear();
  list.ui.clear();
  list.camera.position = {0, 12, -14};
  list.camera.rotation = LookRotation(Vec3{0, -12, 14});
  list.meshes.push_back({MeshKind::Plane, {0, 0, 0}, {}, {60, 1, 60}, {0.4f, 0.65f, 0.35f, 1}});
  for (int i = 0; i < 300; ++i) {
    float a = i * 0.37f + frame * 0.01f;
    list.meshes.push_back({MeshKind::Sphere,
                           {std::cos(a) * (2 + i * 0.03f), 0.5f + (i % 7) * 0.3f, std::sin(a) * 4},
                           Quat::Euler(0, a * 20, 0),
                           {0.5f, 0.5f, 0.5f},
                           {0.2f, 0.45f, 0.95f, 1}});
  }
  for (int l = 0; l < 20; ++l) {
    Polyline line;
    line.width = 0.1f;
    line.color = {0.1f, 0.1f, 0.1f, 1};
    for (int p = 0; p < 40; ++p)
      line.points.push_back({-4 + p * 0.2f, 1 + l * 0.1f, std::sin(p * 0.3f + l) * 0.5f});
    list.polylines.push_back(std::move(line));
  }
  for (int u = 0; u < 20; ++u) {
    list.ui.push_back(UiQuad{.x = 20.0f + (u % 5) * 100,
                             .y = 20.0f + (u / 5) * 60,
                             .w = 90,
                             .h = 50,
                             .rotationDeg = u * 3.0f,
                             .color = {1, 0.6f, 0.1f, 1}});
  }
  for (int t = 0; t < 10; ++t) {
    list.ui.push_back(UiText{.text = "Level " + std::to_string(t + frame % 10),
                             .x = 270,
                             .y = 500.0f + t * 40,
                             .pixelHeight = 28,
                             .align = UiText::Align::Center});
  }
}

void BM_BuildRenderList(benchmark::State& state) {
  RenderList list;
  int frame = 0;
  for (auto _ : state) {
    BuildFrame(list, frame++);
    benchmark::DoNotOptimize(list.meshes.data());
  }
}
BENCHMARK(BM_BuildRenderList);

// Build plus Draw: the CPU work of one frame on the main thread (the driver may still be rendering when it
// ends).
void BM_BuildAndSubmit(benchmark::State& state) {
  Context& c = Shared();
  if (!c.error.empty()) {
    state.SkipWithError(("no GL context: " + c.error).c_str());
    return;
  }
  RenderList list;
  int frame = 0;
  for (auto _ : state) {
    BuildFrame(list, frame++);
    c.renderer.Draw(list);
    if (frame % 8 == 0) {
      // Keep the driver's queue from growing without bound, outside the timing.
      state.PauseTiming();
      c.renderer.Finish();
      state.ResumeTiming();
    }
  }
  c.renderer.Finish();
}
BENCHMARK(BM_BuildAndSubmit)->Unit(benchmark::kMicrosecond);

// Build, Draw and wait for the pixels: with Mesa's llvmpipe the GPU is the CPU, so this is the real frame
// cost.
void BM_BuildSubmitAndFinish(benchmark::State& state) {
  Context& c = Shared();
  if (!c.error.empty()) {
    state.SkipWithError(("no GL context: " + c.error).c_str());
    return;
  }
  RenderList list;
  int frame = 0;
  for (auto _ : state) {
    BuildFrame(list, frame++);
    c.renderer.Draw(list);
    c.renderer.Finish();
  }
}
BENCHMARK(BM_BuildSubmitAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
