// inkderby: the game. With --headless it plays at a fixed frame time with no window and no audio device.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>

#include "app/enemyicon/EnemyIconRender.h"
#include "app/game/ExitCode.h"
#include "app/game/GameHost.h"
#include "app/game/Windowed.h"

// Command-line options fill one HostOptions, the checks that span several options run in the same
// try block as the parse, and the finished options then build the GameHost. Control passes either
// to RunWindowed or to the headless path, which boots the host, steps it by a fixed dt and shuts
// it down. Bad arguments return 2; an exception from the host becomes the code that ExitCodeFor
// picks.
int main(int argc, char** argv) {
  app::HostOptions o;
  CLI::App cli{"Ink Derby: draw a vehicle, then drive it into the enemy."};
  cli.add_flag("--headless", o.headless, "Run with no window and no audio device, at a fixed frame time");
  cli.add_option("--frames", o.frames, "Frames to run (headless default 600, or all of a recorded session)")
      ->check(CLI::Range(0L, app::MaxFrames));
  cli.add_option("--fps", o.fps, "Frames per second (headless frame time 1/fps; windowed cap)")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--script", o.script, "Input script (JSON lines)")->check(CLI::ExistingFile);
  cli.add_option("--events", o.events, "Event log file (JSON lines), or - for standard output");
  cli.add_option("--dump-scene", o.dumpScene, "Write the scene tree to this file when the run ends");
  cli.add_option("--data-dir", o.dataDir, "Folder of saved progress and analytics");
  cli.add_option("--assets", o.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
  // Optional rather than defaulted, so that SessionSeed can tell a seed given on the command line
  // from none at all.
  std::optional<uint32_t> seed;
  cli.add_option("--seed", seed,
                 "Seed of the random generator (default 1; a window session draws a fresh one)");
  cli.add_flag("--dev", o.dev, "Developer keys (W wins, L loses) and the developer console");
  std::string resolution;
  cli.add_option("--resolution", resolution, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", o.fullscreen, "Full screen window");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window");
  cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame at which --screenshot is taken")
      ->check(CLI::Range(0L, app::MaxFrames));
  cli.add_flag("--tutorial", o.tutorial, "Show the tutorial hints cycling");
  cli.add_flag("--create-enemy", o.createEnemy,
               "Authoring: the drawn vehicle becomes an enemy when play starts; ExportEnemy NAME saves it "
               "(an existing one only with ExportEnemy NAME --replace)");
  cli.add_option("--level", o.level,
                 "Play this level template (relative to the assets folder) instead of the list");
  cli.add_option("--record", o.record,
                 "Windowed: write the session's input to FILE as a headless script (plays at a fixed 1/fps)");
  cli.add_option("--msaa", o.msaa,
                 "Windowed: multisample anti-aliasing samples (default: 4, none on a software renderer)")
      ->check(CLI::Range(0, 16));
  cli.add_option(
      "--challenge", o.challenge,
      "Play a challenge file (exported after a win): its level against the vehicle it holds, with its "
      "seed");
  cli.add_flag("--mute", o.mute,
               "Start muted (the settings panel turns the sound back on; only a change made there is kept)");
  cli.add_flag("--timing", o.timing,
               "Headless: print frames, game seconds, wall seconds and the real-time factor");
  cli.footer(
      "Playing: the mouse or a finger draws and presses; arrow keys or a game controller's left stick "
      "drive;\n"
      "Return, Space or the controller's A press the main button (Start, Go!, Next level, Try again, "
      "Resume);\n"
      "P or the controller's Start pauses and resumes (and so does the window losing the focus). Esc quits,\n"
      "F12 saves a screenshot in the current folder;\n"
      "with --dev, W wins, L (held) loses and F1 shows the developer console.\n"
      "Progress and analytics are kept in --data-dir, else $XDG_DATA_HOME/inkderby, else\n"
      "~/.local/share/inkderby, else (with HOME unset too) ./inkderby-data in the current folder.\n"
      "A headless run without --data-dir, and any replay of a recording, keep them in memory and touch no "
      "data\n"
      "folder: the headless run starts from the first level, the replay from the progress it recorded.");
  try {
    cli.parse(argc, argv);
    if (!resolution.empty()) {
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // Exactly three conversions must succeed: "540x960" gives 3, "540x" gives 2, and "540x960p"
      // gives 4 because `rest` catches the trailing character. Each side must also lie within 64
      // to 16384.
      if (std::sscanf(resolution.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
          w < 64 || h < 64 || w > 16384 || h > 16384)
        throw CLI::ValidationError("--resolution", "expected WxH, e.g. 540x960, got \"" + resolution + "\"");
      o.width = w;
      o.height = h;
    }
    // Has to follow the parse, since it reads the filled options. The random source is passed as a
    // callable, so no random_device is created unless SessionSeed calls it.
    o.seed = app::SessionSeed(o, seed, [] { return std::random_device{}(); });
    // These combinations are tested by hand after the parse. A ValidationError is a ParseError, so
    // the handler below reports it like any mistyped option.
    if (!o.challenge.empty() && (!o.level.empty() || o.createEnemy || !o.record.empty()))
      throw CLI::ValidationError(
          "--challenge", "plays the challenge's own level; it takes no --level, --create-enemy or --record");
    if (!o.record.empty() && (o.headless || !o.script.empty()))
      throw CLI::ValidationError("--record",
                                 "records a window's device input; it takes no --headless or --script");
  } catch (const CLI::ParseError& e) {
    // CLI11 also signals --help by throwing; exit() prints the text and returns 0 for it. Every
    // other parse error is folded into exit code 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  try {
    app::GameHost host(o);
    // No Boot here: RunWindowed boots the host itself.
    if (!o.headless) return app::RunWindowed(host, {}, enemyicon::DrawVehicleIcon);
    host.Boot();
    for (const auto& w : host.warnings()) std::cerr << "inkderby: warning: " << w << '\n';
    // Cleared once printed, so that the first frame's loop does not print the boot warnings again.
    host.warnings().clear();
    // A negative count means none was set. The option's range starts at 0, so --frames 0 is a real
    // request and runs no frame.
    const long frames = o.frames >= 0 ? o.frames : host.DefaultFrames();
    // Every step gets this same dt however long the frame really took; at 60 fps it is about
    // 0.0167 s. The range check on --fps keeps a zero from the command line out of the division.
    const float dt = 1.0f / float(o.fps);
    auto start = std::chrono::steady_clock::now();
    long played = 0;
    // A quit is noticed between frames: the frame that raised it finishes and still counts in
    // `played`.
    for (long f = 0; f < frames && !host.QuitRequested(); ++f, ++played) {
      host.Frame(dt);
      for (const auto& w : host.warnings()) std::cerr << "inkderby: warning: " << w << '\n';
      host.warnings().clear();
    }
    // Wall time covers the loop alone, without Boot or Shutdown.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double game = host.scene().time().gameTime;
    // With 600 frames, 10 s of game time and 2 s of wall time this prints a factor of 5 and about
    // 3333 us per frame. Zero frames or zero wall time print 0 instead of dividing. Standard error
    // keeps the line out of an event log sent to standard output.
    if (o.timing)
      std::cerr << "timing: frames " << played << ", game " << game << " s, wall " << wall
                << " s, real-time factor " << (wall > 0 ? game / wall : 0) << ", "
                << (played ? wall * 1e6 / double(played) : 0) << " us per frame\n";
    host.Shutdown();
    return 0;
  } catch (const std::exception& e) {
    // The host lives inside the try block, so it is already destroyed when this runs, and its
    // Shutdown call above was skipped.
    std::cerr << "inkderby: " << e.what() << '\n';
    return app::ExitCodeFor(e);
  }
}
