// The game in a browser page: the windowed host's frame, handed to the browser's animation frames.
// The page (web/index.html) passes the options from its address as a command line:
//   --script FILE  the headless script player, at a fixed 1/fps per frame (the page fetches the file first)
//   --seed N  --fps N  --level FILE  --challenge FILE  --msaa N  --tutorial  --mute
//   --manual       frames run only when the page calls inkderbyStep(n): a test puts input on exact frames
// The page sees the game through Module: inkderbyEvents (every event-log line, as text), inkderbyFrame(),
// inkderbyStats(), inkderbyVisible(0|1) and the callbacks onInkderbyFirstFrame(ms), onInkderbyEnd() and
// onInkderbyChallenge(text) (an exported challenge, which the page makes a link of).
#include <emscripten.h>
#include <emscripten/html5.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/enemyicon/EnemyIconRender.h"
#include "app/game/ChallengePicture.h"
#include "app/game/ExitCode.h"
#include "app/game/GameHost.h"
#include "app/game/GameLook.h"
#include "app/game/WindowedInput.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/drawing/Challenge.h"

namespace {

// As in the desktop window: a stall (a tab in the background) must not arrive as one huge step.
constexpr float MaxFrameSeconds = 1.0f / 15.0f;

EM_JS(void, inkderby_page_event, (const char* line), {
  var text = UTF8ToString(line);
  (Module.inkderbyEvents = Module.inkderbyEvents || []).push(text);
  if (Module.onInkderbyEvent) Module.onInkderbyEvent(text);
});
EM_JS(void, inkderby_page_challenge, (const char* text), {
  if (Module.onInkderbyChallenge) Module.onInkderbyChallenge(UTF8ToString(text));
});
EM_JS(void, inkderby_page_first_frame, (), {
  if (Module.onInkderbyFirstFrame) Module.onInkderbyFirstFrame(performance.now());
});
EM_JS(void, inkderby_page_end, (int code), {
  Module.inkderbyExitCode = code;
  if (Module.onInkderbyEnd) Module.onInkderbyEnd(code);
});

struct Page {
  app::GameHost host;
  std::unique_ptr<engine::Window> window;
  engine::Renderer renderer;
  engine::SceneRenderer sceneRenderer;
  engine::DeviceInput device;
  app::WindowedInput feed;
  engine::RenderList list;
  bool scripted = false;
  bool manual = false;
  bool ended = false;
  bool tabVisible = true;  // the page's visibilitychange, handed in by inkderbyVisible
  bool tabLeft = false;    // hidden since the last frame
  double lastNow = 0;
  // Figures for the page: frames drawn and the time spent in the game's part of them; for the browser's own
  // animation frames (not frames stepped by hand), the time from one to the next, which holds the whole
  // frame: the browser's drawing and compositing of what the game handed it, and any wait for the screen.
  long frames = 0;
  double workMs = 0;
  double stepMs = 0;  // GameHost::Frame alone: the game's step (physics and play), without the drawing
  std::vector<double> intervals;  // the last IntervalsKept, oldest overwritten
  std::size_t nextInterval = 0;
  long animationFrames = 0;
  static constexpr std::size_t IntervalsKept = 600;

  explicit Page(app::HostOptions o) : host(std::move(o)) {}

  void PrintWarnings() {
    for (auto* warnings : {&host.warnings(), &sceneRenderer.ui().warnings()}) {
      for (const auto& w : *warnings) std::cerr << "inkderby: warning: " << w << '\n';
      warnings->clear();
    }
  }

  void End(int code) {
    if (ended) return;
    ended = true;
    emscripten_cancel_main_loop();
    try {
      host.Shutdown();
    } catch (const std::exception& e) {
      std::cerr << "inkderby: " << e.what() << '\n';
      code = app::ExitCodeFor(e);
    }
    inkderby_page_end(code);
  }

  void Frame(bool animation) {
    if (ended) return;
    const double start = emscripten_get_now();
    const float seconds = lastNow > 0 ? float((start - lastNow) / 1000.0) : 0.0f;
    if (animation && lastNow > 0) {
      if (intervals.size() < IntervalsKept)
        intervals.push_back(start - lastNow);
      else
        intervals[nextInterval] = start - lastNow;
      nextInterval = (nextInterval + 1) % IntervalsKept;
    }
    if (animation) ++animationFrames;
    lastNow = start;
    try {
      window->PollEvents(device);
      if (device.resized) host.SetScreenSize({float(device.width), float(device.height)});
      if (!scripted) {
        feed.Next(device, true, true);
        host.SetDevicePointer(feed.pointer(), feed.pointerHeld());
        host.SetDeviceStick(device.stick);
        for (const auto& [key, held] : feed.keyChanges()) host.SetDeviceKey(key, held);
        host.SetDeviceFocus(device.focused && tabVisible, device.focusLost || tabLeft);
        tabLeft = false;
      }
      const float fixed = 1.0f / float(host.options().fps);
      const double stepStart = emscripten_get_now();
      host.Frame(scripted || manual ? fixed : std::clamp(seconds, 0.0f, MaxFrameSeconds));
      stepMs += emscripten_get_now() - stepStart;
      PrintWarnings();
      if (host.QuitRequested()) return End(0);
      sceneRenderer.Build(host.scene(), list);
      renderer.Draw(list);
      PrintWarnings();
      window->SwapBuffers();
    } catch (const std::exception& e) {
      std::cerr << "inkderby: " << e.what() << '\n';
      return End(app::ExitCodeFor(e));
    }
    workMs += emscripten_get_now() - start;
    if (++frames == 1) inkderby_page_first_frame();
  }
};

Page* page = nullptr;

void RunFrame(void*) { page->Frame(true); }

}  // namespace

// Runs `count` frames at once (the --manual mode); returns the frame index after them.
extern "C" EMSCRIPTEN_KEEPALIVE long inkderbyStep(int count) {
  for (int i = 0; i < count && page && !page->ended; ++i) page->Frame(false);
  return page ? page->host.FrameIndex() : -1;
}

// The page's tab was hidden (0) or shown again (1): taken as the window's focus at the next frame. Hidden
// tabs get no animation frames, so that frame is the first one back; the page silences the sound itself.
extern "C" EMSCRIPTEN_KEEPALIVE void inkderbyVisible(int visible) {
  if (!page) return;
  page->tabVisible = visible != 0;
  if (!visible) page->tabLeft = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE long inkderbyFrame() { return page ? page->host.FrameIndex() : -1; }

// The page's figures as JSON text: "frames" drawn, "workMs" the mean time of the game's part of a frame
// (input, play, building and handing over the drawing), "stepMs" of it the game's step alone (physics and
// play, as a headless run times them); over the last 600 animation frames "frameMs" the mean
// time from one to the next and "frameP95Ms" the 95th percentile of it (the whole frame, the browser's part
// included), "browserMs" the mean share outside the game's part; "screen" the size the game draws for.
extern "C" EMSCRIPTEN_KEEPALIVE const char* inkderbyStats() {
  static std::string text;
  if (!page) return "{}";
  const double n = double(std::max(page->frames, 1L));
  std::vector<double> sorted = page->intervals;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double v : sorted) mean += v;
  mean = sorted.empty() ? 0.0 : mean / double(sorted.size());
  const double p95 = sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  text = nlohmann::json{{"frames", page->frames},
                        {"workMs", page->workMs / n},
                        {"stepMs", page->stepMs / n},
                        {"frameMs", mean},
                        {"frameP95Ms", p95},
                        {"browserMs", sorted.empty() ? 0.0 : std::max(0.0, mean - page->workMs / n)},
                        {"screen", {page->device.width, page->device.height}}}
             .dump();
  return text.c_str();
}

int main(int argc, char** argv) {
  app::HostOptions o;
  bool manual = false;
  CLI::App cli{"Ink Derby in the browser"};
  cli.add_option("--script", o.script, "Input script (JSON lines)")->check(CLI::ExistingFile);
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--fps", o.fps, "Frames per second of a scripted or manual run")->check(CLI::Range(1, 1000));
  cli.add_option("--level", o.level, "Play this level template instead of the list");
  cli.add_option("--msaa", o.msaa, "Multisample anti-aliasing samples")->check(CLI::Range(0, 16));
  cli.add_option("--challenge", o.challenge, "Play a challenge file: its level against the vehicle it holds");
  cli.add_flag("--tutorial", o.tutorial, "Show the tutorial hints cycling");
  cli.add_flag("--mute", o.mute, "Start muted (the settings panel turns the sound back on)");
  cli.add_flag("--manual", manual, "Run frames only when the page asks (inkderbyStep)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    inkderby_page_end(2);
    return 2;
  }
  // The page preloads the assets at /assets; analytics go to the page's memory, progress to its storage.
  o.assetsDir = "/assets";
  o.dataDir = "/data";
  if (o.msaa < 0) o.msaa = 4;  // a browser's context is never the software one worth sparing

  page = new Page(o);  // lives as long as the page: the browser calls back into it
  page->scripted = !o.script.empty();
  page->manual = manual;
  try {
    engine::WindowSettings ws;
    ws.msaaSamples = o.msaa;
    page->window = engine::Window::Create(ws);
    const engine::PixelSize size = page->window->DrawableSize();
    page->host.SetScreenSize({float(size.width), float(size.height)});
    page->host.SetAudioDeviceFactory([](engine::AudioEngine& audio) -> std::unique_ptr<engine::AudioDevice> {
      return std::make_unique<engine::SdlAudioDevice>(audio);
    });
    page->host.SetChallengeSink([](const std::string& text) { inkderby_page_challenge(text.c_str()); });
    page->host.AddEventSink(
        [](const engine::EventLog::Line& line) { inkderby_page_event(line.dump().c_str()); });
    page->host.Boot();
    const std::string assets = page->host.options().assetsDir;
    page->renderer.Init(*page->window, {app::FontPath(assets)});
    page->sceneRenderer.ui().SetFont(&page->renderer.GetFont());
    page->sceneRenderer.ui().SetPictureLoader([assets](const std::string& path) {
      if (path == game::ChallengerPicture)
        return app::ChallengerTexture(page->renderer, enemyicon::DrawVehicleIcon);
      return page->renderer.LoadTexture(assets + "/" + path);
    });
    app::ApplyGameLighting(page->list);
    page->PrintWarnings();
  } catch (const std::exception& e) {
    std::cerr << "inkderby: " << e.what() << '\n';
    inkderby_page_end(app::ExitCodeFor(e));
    return app::ExitCodeFor(e);
  }
  if (!manual) emscripten_set_main_loop_arg(RunFrame, nullptr, 0, false);
  return 0;
}
