// The overlay on a real context (X or the offscreen driver); skipped when no OpenGL 3.3 context can be made.
#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(ImGuiLayer, SeesWindowEventsAndDrawsOverTheScene) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Window> window;
  Renderer renderer;
  try {
    WindowSettings settings;
    settings.hidden = true;
    window = Window::Create(settings);
    renderer.Init(*window, {INKDERBY_TEST_FONT});
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no OpenGL 3.3 context: " << e.what();
  }
  {
    ImGuiLayer overlay;
    overlay.Init(*window, INKDERBY_TEST_FONT);
    EXPECT_THROW(overlay.Init(*window), std::logic_error);

    // The window's hook hands raw events to ImGui during PollEvents.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    DeviceInput input;
    window->PollEvents(input);
    EXPECT_FLOAT_EQ(ImGui::GetIO().MouseWheel, 1.0f);

    RenderList list;
    list.clearColor = {0, 0, 0, 1};
    Image image;
    // A window that sizes itself shows from its second frame.
    for (int frame = 0; frame < 3; ++frame) {
      window->PollEvents(input);
      renderer.Draw(list);
      overlay.NewFrame();
      ImGui::SetNextWindowPos({10, 10});
      ImGui::Begin("Developer", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
      ImGui::Text("Levels");
      ImGui::End();
      overlay.Render();
      image = renderer.ReadPixels();
    }
    Color panel = image.At(20, 40);  // rows from the top, as ImGui counts them
    EXPECT_GT(panel.r + panel.g + panel.b, 0.05f);
    Color away = image.At(500, 900);
    EXPECT_FLOAT_EQ(away.r + away.g + away.b, 0.0f);
  }
  // Once the overlay is gone its hook is too: polling must not reach the destroyed ImGui context.
  DeviceInput input;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  SDL_PushEvent(&wheel);
  window->PollEvents(input);
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

}  // namespace
}  // namespace engine
