#include "app/game/Windowed.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/game/ChallengePicture.h"
#include "app/game/DevConsole.h"
#include "app/game/GameHost.h"
#include "app/game/GameLook.h"
#include "app/game/WindowedInput.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Window.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/services/DevCommands.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/Challenge.h"
#include "game/drawing/EnemyExport.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A stall (a dragged window, a breakpoint) must not arrive as one huge step that throws the vehicle apart.
constexpr float MaxFrameSeconds = 1.0f / 15.0f;

void PrintWarnings(GameHost& host, engine::SceneRenderer& scene) {
  for (auto* list : {&host.warnings(), &scene.ui().warnings()}) {
    for (const auto& w : *list) std::cerr << "inkderby: warning: " << w << '\n';
    list->clear();
  }
}

engine::Vec2 ToVec(engine::PixelSize s) { return {float(s.width), float(s.height)}; }

}  // namespace

int RunWindowed(GameHost& host, const std::function<void(GameHost&)>& beforeEvents,
                const VehiclePicture& drawVehicle) {
  const HostOptions& o = host.options();
  long screenshotFrame = o.screenshotFrame;
  if (!o.screenshot.empty() && screenshotFrame < 0) {
    if (o.frames <= 0) {
      std::cerr
          << "inkderby: --screenshot needs --screenshot-frame N (or --frames N to take the last frame)\n";
      return 2;
    }
    screenshotFrame = o.frames - 1;
  }
  if (!o.screenshot.empty() && o.frames >= 0 && screenshotFrame >= o.frames) {
    std::cerr << "inkderby: --screenshot-frame " << screenshotFrame << " is past the last of --frames "
              << o.frames << '\n';
    return 2;
  }
  const bool scripted = !o.script.empty();
  // A recording is replayed headless at 1/fps per frame, so the session it records plays at that step too:
  // the limiter still paces it to the clock, and a machine too slow for the rate plays
  // slower, never differently.
  const bool fixedStep = scripted || !o.record.empty();

  engine::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  ws.fullscreen = o.fullscreen;
  ws.msaaSamples = o.msaa;
  std::unique_ptr<engine::Window> window = engine::Window::Create(ws);

  host.SetScreenSize(ToVec(window->DrawableSize()));
  host.SetAudioDeviceFactory([](engine::AudioEngine& audio) -> std::unique_ptr<engine::AudioDevice> {
    return std::make_unique<engine::SdlAudioDevice>(audio);
  });
  host.Boot();
  const std::string assets = host.options().assetsDir;  // Boot fills in the default

  engine::Renderer renderer;
  const std::string font = FontPath(assets);
  renderer.Init(*window, {font});
  engine::SceneRenderer sceneRenderer;
  sceneRenderer.ui().SetFont(&renderer.GetFont());
  sceneRenderer.ui().SetPictureLoader([&](const std::string& path) {
    if (path == game::ChallengerPicture) return ChallengerTexture(renderer, drawVehicle);
    return renderer.LoadTexture((fs::path(assets) / path).string());
  });

  engine::ImGuiLayer overlay;
  std::unique_ptr<DevConsole> console;
  if (o.dev) {
    overlay.Init(*window);
    // The configuration's headings are Cyrillic, which ImGui's default glyph set lacks.
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontFromFileTTF(font.c_str(), 16.0f, nullptr, io.Fonts->GetGlyphRangesCyrillic());
    console = std::make_unique<DevConsole>(host.devCommands(), game::ServiceLocator::Config(), host.tuning(),
                                           &host.scene());
  }
  bool consoleShown = false;
  // Changed asset files are looked for twice a second of wall time (with --dev
  // only; see GameHost::PollReload).
  auto nextReloadPoll = std::chrono::steady_clock::now();

  engine::DeviceInput device;
  WindowedInput feed;
  engine::FrameLimiter limiter(o.fps);
  engine::RenderList list;
  ApplyGameLighting(list);
  const float fixedSeconds = 1.0f / float(o.fps);
  float seconds = fixedSeconds;
  bool shotTaken = false;
  PrintWarnings(host, sceneRenderer);

  for (long played = 0; o.frames < 0 || played < o.frames; ++played) {
    if (beforeEvents) beforeEvents(host);
    window->PollEvents(device);
    if (device.quitRequested || device.KeyWentDown("Escape")) {
      // Gone from the screen the moment it is asked; the teardown (sound output, store) may take longer.
      window->Hide();
      break;
    }
    if (device.resized) host.SetScreenSize({float(device.width), float(device.height)});
    if (console && device.KeyWentDown("F1")) consoleShown = !consoleShown;
    // A scripted run takes its input from the script alone, so a mouse resting on the window changes nothing.
    if (!scripted) {
      bool consoleHasPointer = consoleShown && overlay.WantsPointer();
      bool consoleHasKeys = consoleShown && overlay.WantsKeyboard();
      feed.Next(device, !consoleHasPointer, !consoleHasKeys);
      host.SetDevicePointer(feed.pointer(), feed.pointerHeld());
      host.SetDeviceStick(device.stick);
      for (const auto& [key, held] : feed.keyChanges()) host.SetDeviceKey(key, held);
      host.SetDeviceFocus(device.focused, device.focusLost);
    }
    if (console)
      for (const std::string& command : console->TakeRequests()) {
        // A developer command that cannot do its job says why and the game plays on.
        try {
          host.RunDevCommand(command);
        } catch (const game::ExportError& e) {
          std::cerr << "inkderby: " << e.what() << '\n';
        }
      }

    if (std::chrono::steady_clock::now() >= nextReloadPoll) {
      host.PollReload();
      nextReloadPoll = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    }

    const long frame = host.FrameIndex();
    host.Frame(fixedStep ? fixedSeconds : std::clamp(seconds, 0.0f, MaxFrameSeconds));
    PrintWarnings(host, sceneRenderer);
    if (host.QuitRequested()) break;

    sceneRenderer.Build(host.scene(), list);
    renderer.Draw(list);
    PrintWarnings(host, sceneRenderer);
    if (console) {
      overlay.NewFrame();
      if (consoleShown) console->Draw(consoleShown);
      overlay.Render();
    }
    if (device.KeyWentDown("F12")) {
      std::string name = "screenshot-" + std::to_string(frame) + ".png";
      try {
        renderer.Screenshot(name);
        std::cerr << "inkderby: wrote " << name << '\n';
      } catch (const std::exception& e) {
        std::cerr << "inkderby: warning: " << e.what() << '\n';  // a key press must not end the game
      }
    }
    if (!o.screenshot.empty() && frame == screenshotFrame) {
      renderer.Screenshot(o.screenshot);
      shotTaken = true;
      break;
    }
    window->SwapBuffers();
    seconds = float(limiter.Wait());
  }
  if (!o.screenshot.empty() && !shotTaken)
    std::cerr << "inkderby: warning: the run ended before frame " << screenshotFrame << "; " << o.screenshot
              << " was not written\n";
  const long played = host.FrameIndex();
  host.Shutdown();
  if (!o.record.empty()) std::cerr << "inkderby: recorded " << played << " frames in " << o.record << '\n';
  return 0;
}

}  // namespace app
