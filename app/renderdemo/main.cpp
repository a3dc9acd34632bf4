// Render demo: a still arena (ground, a drawn vehicle, wheels, an enemy, a stroke, a particle burst) under
// the game's UI elements, to look at the renderer by eye and to take screenshots. Not part of the game.
#include <imgui.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Window.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Returns size * size RGBA pixels, row 0 at the top. Each pixel's distance from the centre is
// compared with the star's outline in that pixel's direction, and the difference becomes its
// alpha.
std::vector<std::uint8_t> StarPicture(int size) {
  // A five-pointed star drawn from shapes, the way UI pictures without image files are made.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4), 0);
  float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres are mapped to -1..1 with y pointing up. Subtracting Pi / 2 from the angle
      // below puts a = 0 straight up, where one tip lies.
      float dx = (x + 0.5f - c) / c, dy = (c - y - 0.5f) / c;
      float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx) - Pi / 2;
      // Folds the angle into one of five equal wedges. The added term is 100 whole wedges, so it
      // does not change the result, and fabs is harmless because the star is symmetric. k is 1 at
      // a tip and cos(Pi / 5) midway between two tips.
      float k = std::cos(Pi / 5) / std::cos(std::fmod(std::fabs(a) + 100 * Pi / 5 * 2, 2 * Pi / 5) - Pi / 5);
      // Rescales k so that the outline runs from 0.95 at a tip down to 0.95 * 0.45 = 0.4275 in a
      // notch.
      float edge = 0.95f * (0.45f + 0.55f * (k - std::cos(Pi / 5)) / (1 - std::cos(Pi / 5)));
      // Multiplying by size / 2 turns the distance back into pixels, which makes the edge a ramp
      // one pixel wide: a pixel centred on the outline gets 0.5, or alpha 127.
      float cover = std::clamp((edge - r) * size * 0.5f + 0.5f, 0.0f, 1.0f);
      std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
      // The colour is written outside the star too, so blending neighbouring pixels at the edge
      // changes alpha without darkening the yellow.
      rgba[i] = 255, rgba[i + 1] = 210, rgba[i + 2] = 40,
      rgba[i + 3] = static_cast<std::uint8_t>(cover * 255);
    }
  return rgba;
}

// Builds the whole frame afresh from its arguments and keeps nothing between calls. t is in
// seconds and ink is the filled share of the slider, 0 to 1.
RenderList BuildScene(float t, PixelSize screen, TextureId star, float ink) {
  RenderList list;
  Vec3 target{0, 0.8f, 1.0f};
  // The camera sways 0.25 radians, about 14 degrees, to either side and back in about 16 s. Sine
  // and cosine share the factor 9, so its horizontal distance to the target stays 9.
  float orbit = 0.25f * std::sin(t * 0.4f);
  list.camera.position = target + Vec3{9.0f * std::sin(orbit), 7.5f, -9.0f * std::cos(orbit)};
  list.camera.rotation = LookRotation(target - list.camera.position);
  list.camera.fovY = 50;

  // The rotation comes last here so that it can be left out, but the list entry takes it before
  // the scale.
  auto mesh = [&](MeshKind k, Vec3 p, Vec3 s, Color c, Quat q = {}) {
    list.meshes.push_back({k, p, q, s, c});
  };
  mesh(MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, {0.42f, 0.66f, 0.34f});
  for (int i = -3; i <= 3; ++i)
    mesh(MeshKind::Box, {i * 4.0f, 0.25f, 12}, {1.5f, 0.5f, 1.5f}, {0.85f, 0.8f, 0.7f});
  // The player's body, core and wheels.
  mesh(MeshKind::Box, {0, 1.1f, 0}, {1.8f, 0.5f, 1.0f}, {0.85f, 0.22f, 0.2f});
  mesh(MeshKind::Sphere, {0, 1.6f, 0}, {0.6f, 0.6f, 0.6f}, {0.95f, 0.8f, 0.2f});
  // Turns the cylinder's Y axis, the one scaled to 0.35, onto X, so the wheels stand upright with
  // their axles across the vehicle.
  Quat wheelTurn = Quat::Euler(0, 0, 90);
  for (float x : {-1.6f, 1.6f})
    for (float z : {-1.2f, 1.2f})
      mesh(MeshKind::Cylinder, {x, 0.55f, z}, {1.1f, 0.35f, 1.1f}, {0.15f, 0.15f, 0.17f}, wheelTurn);
  // A drawn frame: spheres along a stroke, and the stroke's ribbon above them.
  Polyline stroke;
  stroke.width = 0.12f;
  stroke.color = {0.1f, 0.1f, 0.12f, 1};
  // Thirteen spheres form an arch from x = -2.4 to 2.4 that peaks at y = 2.3 when u = 0.5. The
  // camera is on the negative Z side, so the -0.3 brings the ribbon in front of them.
  for (int i = 0; i <= 12; ++i) {
    float u = i / 12.0f;
    Vec3 p{-2.4f + 4.8f * u, 1.7f + 0.6f * std::sin(u * Pi), -0.2f};
    mesh(MeshKind::Sphere, p, {0.42f, 0.42f, 0.42f}, {0.2f, 0.45f, 0.95f});
    stroke.points.push_back(p + Vec3{0, 0, -0.3f});
  }
  list.polylines.push_back(stroke);
  Polyline wave;
  wave.width = 0.25f;
  wave.color = {0.95f, 0.35f, 0.7f, 0.9f};
  // The height of 0.05 lifts the ribbon off the ground plane at y = 0; at equal depth the two
  // would flicker through each other.
  for (int i = 0; i <= 40; ++i)
    wave.points.push_back({-5.0f + i * 0.25f, 0.05f, -3.0f + 0.6f * std::sin(i * 0.5f)});
  list.polylines.push_back(wave);
  // An enemy with a capsule weapon, and a see-through sphere.
  mesh(MeshKind::Box, {3.5f, 0.9f, 5}, {1.6f, 0.6f, 1.2f}, {0.35f, 0.3f, 0.75f});
  mesh(MeshKind::Capsule, {3.5f, 1.6f, 3.8f}, {0.3f, 0.6f, 0.3f}, {0.7f, 0.7f, 0.75f}, Quat::Euler(90, 0, 0));
  mesh(MeshKind::Sphere, {-3.5f, 1.2f, 4}, {2.0f, 2.0f, 2.0f}, {0.3f, 0.9f, 0.9f, 0.45f});
  ParticleBurst burst;
  burst.origin = {2.2f, 1.8f, 0};
  burst.color = {1.0f, 0.6f, 0.15f, 1};
  burst.count = 24;
  burst.AppendParticles(0.12f + 0.5f * std::fmod(t, 1.0f) * 0, list.particles);

  // UI: level label, ink slider, a button with a label, stars, a rotated quad.
  float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  list.ui.push_back(UiText{"Level 12", w / 2, h - 70, 44, {1, 1, 1, 1}, UiText::Align::Center});
  list.ui.push_back(UiQuad{40, h - 130, w - 80, 26, 0, {0.5f, 0.5f}, {0, 0, 0, 0.45f}});
  // The fill is inset by 4 on each side of the dark bar. With w = 540 and ink = 0.7 it is 452 *
  // 0.7 = 316.4 wide.
  list.ui.push_back(UiQuad{44, h - 126, (w - 88) * ink, 18, 0, {0.5f, 0.5f}, {0.2f, 0.6f, 1.0f, 1}});
  list.ui.push_back(UiText{"Ink", 40, h - 155, 20, {1, 1, 1, 1}, UiText::Align::Left});
  list.ui.push_back(UiText{"Draw your car!", w - 40, h - 155, 20, {1, 1, 1, 1}, UiText::Align::Right});
  list.ui.push_back(UiQuad{w / 2 - 120, 60, 240, 80, 0, {0.5f, 0.5f}, {0.98f, 0.6f, 0.1f, 1}});
  list.ui.push_back(UiText{"START", w / 2, 85, 40, {1, 1, 1, 1}, UiText::Align::Center});
  // Stars 90 wide at steps of 105 leave gaps of 15 and span w / 2 - 150 to w / 2 + 150, so the row
  // is centred. They tilt by -12, 0 and 12 degrees.
  for (int i = 0; i < 3; ++i)
    list.ui.push_back(
        UiQuad{w / 2 - 150 + i * 105.0f, 170, 90, 90, -12.0f + 12.0f * i, {0.5f, 0.5f}, {1, 1, 1, 1}, star});
  list.ui.push_back(UiQuad{30, 30, 50, 50, 30, {0.5f, 0.5f}, {0.9f, 0.1f, 0.3f, 0.9f}});
  list.ui.push_back(UiText{"Pause  Größe  Жми ★", 20, 300, 18, {0.1f, 0.1f, 0.1f, 1}});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Ink Derby render demo"};
  int frames = 0, width = 540, height = 960;
  std::string screenshot, font = RendererSettings{}.fontPath;
  bool imgui = false, fullscreen = false;
  app.add_option("--frames", frames, "Frames to draw before quitting (0: until the window closes)");
  app.add_option("--screenshot", screenshot, "PNG file to write after the last frame");
  app.add_option("--font", font, "TrueType font for the UI");
  app.add_option("--width", width);
  app.add_option("--height", height);
  app.add_flag("--imgui", imgui, "Show the ImGui overlay");
  app.add_flag("--fullscreen", fullscreen);
  // On a bad option or --help this macro returns from main, before a window is opened.
  CLI11_PARSE(app, argc, argv);

  try {
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.fullscreen = fullscreen;
    ws.title = "Ink Derby render demo";
    // The window is declared before the renderer and the overlay, so it is destroyed after them,
    // also when an exception leaves the block. The renderer needs it for Init, and the star
    // texture is created once Init is done.
    auto window = Window::Create(ws);
    Renderer renderer;
    renderer.Init(*window, {font});
    std::printf("renderer: %s, %d MSAA samples\n", renderer.Description().c_str(), window->MsaaSamples());
    ImGuiLayer overlay;
    if (imgui) overlay.Init(*window, font);
    TextureId star = renderer.CreateTexture(128, 128, StarPicture(128));

    DeviceInput input;
    // Sixty frames per second matches the frame / 60 passed to BuildScene, so the animation runs
    // at about real speed.
    FrameLimiter limiter(60);
    Clock clock;
    float ink = 0.7f;
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
      window->PollEvents(input);
      if (input.quitRequested || input.KeyWentDown("Escape")) break;
      // A pointer at x = 270 in a window 540 wide sets ink to 0.5. The clamp covers a drag that
      // leaves the window.
      if (input.pointerHeld) ink = std::clamp(input.pointer.x / static_cast<float>(input.width), 0.0f, 1.0f);
      // Time comes from the frame number and not from the clock, so a given frame shows the same
      // scene on every run, however fast it is drawn.
      RenderList list = BuildScene(frame / 60.0f, window->DrawableSize(), star, ink);
      if (input.pointerHeld) {
        list.ui.push_back(
            UiQuad{input.pointer.x - 12, input.pointer.y - 12, 24, 24, 45, {0.5f, 0.5f}, {1, 1, 1, 0.8f}});
      }
      renderer.Draw(list);
      // The overlay has been initialised only under this same flag. The slider changes ink after
      // the scene was drawn, so the new value shows in the next frame.
      if (imgui) {
        overlay.NewFrame();
        ImGui::Begin("Developer");
        ImGui::Text("frame %d, %.1f s", frame, clock.Elapsed());
        ImGui::SliderFloat("ink", &ink, 0.0f, 1.0f);
        ImGui::End();
        overlay.Render();
      }
      // With --frames 0 there is no last frame, so no picture is written; closing the window early
      // skips it too.
      if (frames != 0 && frame + 1 == frames && !screenshot.empty()) {
        renderer.Screenshot(screenshot);
        std::printf("screenshot: %s\n", screenshot.c_str());
      }
      window->SwapBuffers();
      limiter.Wait();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "renderdemo: %s\n", e.what());
    return 1;
  }
  return 0;
}
