// inkderby-soak: plays the level sequence headless with generated input for a while, one child process per
// seed, and reports any crash, sanitizer report, soft-lock or hang with the seed, the frame and the script
// that plays it again.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/game/GameHost.h"
#include "app/soak/SoakPlayer.h"

namespace fs = std::filesystem;

namespace {

// The limits fall into two groups: the whole session ends on wall time, while a single seed ends
// on a count of frames. Each frame is stepped as 1/60 s, so the default of 10800 frames per run is
// three minutes of game time and 7200 stall frames are two, however quickly the machine gets
// through them.
struct Options {
  double seconds = 60;
  uint32_t seed = 1;
  long framesPerRun = 60 * 60 * 3;
  double slowFrameMs = 2000;
  double hangSeconds = 20;
  long stallFrames = 60 * 120;
  std::string out = "soak-out";
  std::string assets;
};

// Level numbers outside 0 to 255 are left out of the count of distinct levels, though they still
// add to the tally of levels started.
constexpr int MaxLevelIndices = 256;

// Written by the child while it plays, read by the parent: where a crashed or hung child
// was, and its tallies.
struct Shared {
  // Stored before the frame runs and not reset after it, so it still names the last frame begun
  // when the child dies.
  std::atomic<long> frame;
  std::atomic<int64_t> frameStartMs;  // 0 between frames
  std::atomic<long> frames, levels, completed, failed;
  std::atomic<long> undos, pauseRestarts, chases;
  std::atomic<bool> seen[MaxLevelIndices];
  // Plain text rather than an atomic, because the parent reads it only once the child has ended.
  char finding[2048];
};

// Other non-zero codes are taken by the parent as a crash or a sanitizer's own exit, so a new
// value here also needs a branch where main words the finding.
enum ChildExit { Clean = 0, Finding = 3, Exception = 4 };

// A steady clock does not jump when the system time is set, and parent and child read the same
// one, so the parent can subtract a time the child stored.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Child and parent both derive the paths from the seed, so no path has to pass between the
// processes.
fs::path ScriptOf(const Options& o, uint32_t seed) {
  return fs::path(o.out) / ("soak-" + std::to_string(seed) + ".jsonl");
}
fs::path LogOf(const Options& o, uint32_t seed) {
  return fs::path(o.out) / ("soak-" + std::to_string(seed) + ".log");
}
fs::path DataOf(const Options& o, uint32_t seed) {
  return fs::path(o.out) / ("data-" + std::to_string(seed));
}

void Note(Shared& shared, const std::string& text) {
  // Longer text is cut at 2047 bytes; the last byte stays the zero that main's memset put there,
  // which ends the string.
  std::strncpy(shared.finding, text.c_str(), sizeof shared.finding - 1);
}

int PlayOne(const Options& opt, uint32_t seed, int64_t deadlineMs, Shared& shared) {
  try {
    // Leftovers from an earlier run of this seed would change how the game starts, and the script
    // would then not replay the same way.
    fs::remove_all(DataOf(opt, seed));
    app::HostOptions o;
    o.headless = true;
    o.dev = true;
    o.seed = seed;
    o.dataDir = DataOf(opt, seed).string();
    o.assetsDir = opt.assets;
    app::GameHost host(o);
    app::soak::Player player(seed);
    app::soak::Watch watch(opt.stallFrames);
    // Added before Boot so that events raised while booting count too.
    host.AddEventSink([&](const engine::EventLog::Line& line) { watch.Saw(line); });
    std::ofstream script(ScriptOf(opt, seed), std::ios::trunc);
    host.Boot();
    for (long f = 0; f < opt.framesPerRun && NowMs() < deadlineMs && !host.QuitRequested(); ++f) {
      for (app::ScriptAction& a : player.Decide(host)) {
        // Written before Perform, since the move may leave the action empty.
        script << app::ToScriptLine(a) << '\n';
        host.Perform(std::move(a));
      }
      script.flush();  // on disk before the frame that may crash
      shared.frame = host.FrameIndex();
      const int64_t start = NowMs();
      // Set last, after the frame number: from here the parent's hang timer runs, until the zero
      // stored after the frame stops it.
      shared.frameStartMs = start;
      host.Frame(1.0f / 60.0f);
      const int64_t took = NowMs() - start;
      shared.frameStartMs = 0;
      host.warnings().clear();
      shared.frames = f + 1;
      shared.levels = watch.levels;
      shared.completed = watch.completed;
      shared.failed = watch.failed;
      shared.undos = player.undos;
      shared.pauseRestarts = player.pauseRestarts;
      shared.chases = player.chases;
      for (long i : watch.levelIndices)
        if (i >= 0 && i < MaxLevelIndices) shared.seen[i] = true;
      // Catches a frame that was slow but did finish; one that never returns can only be ended by
      // the parent. With the defaults a frame of 3000 ms is reported here, and one still running
      // after 20 s is killed.
      std::string finding = double(took) > opt.slowFrameMs
                                ? "hang: the frame took " + std::to_string(took) + " ms"
                                : watch.Check(host);
      if (!finding.empty()) {
        Note(shared, finding);
        return Finding;
      }
    }
    host.Shutdown();
    fs::remove_all(DataOf(opt, seed));
    return Clean;
  } catch (const std::exception& e) {
    Note(shared, std::string("exception: ") + e.what());
    return Exception;
  }
}

// The lines of the child's log that a sanitizer or the runtime wrote, for the report.
std::string Excerpt(const fs::path& log) {
  std::ifstream in(log);
  std::string line, out;
  int kept = 0;
  bool on = false;
  while (std::getline(in, line) && kept < 40) {
    // Once a marker is met the flag stays on, so the lines after it, such as a stack trace, are
    // kept as well, up to 40 in all. A log without a marker gives an empty excerpt.
    on |= line.find("Sanitizer") != std::string::npos || line.find("runtime error") != std::string::npos ||
          line.find("terminate") != std::string::npos || line.find("Assertion") != std::string::npos;
    if (on) {
      out += "    " + line + "\n";
      ++kept;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli(
      "Plays generated games headless, one child per seed, until the time is up; exits 1 naming the seed, "
      "the frame and the script of any crash, sanitizer report, soft-lock or hang.");
  cli.add_option("--seconds", opt.seconds, "how long to play (wall seconds)");
  cli.add_option("--seed", opt.seed, "the first seed; each run takes the next");
  cli.add_option("--frames-per-run", opt.framesPerRun, "frames one seed plays before the next starts");
  cli.add_option("--slow-frame-ms", opt.slowFrameMs, "a frame that takes longer is a hang");
  cli.add_option("--hang-seconds", opt.hangSeconds, "a frame still running after this is ended and a hang");
  cli.add_option("--stall-frames", opt.stallFrames, "frames with nothing happening and no control shown");
  cli.add_option("--out", opt.out, "where the scripts and logs of findings go");
  cli.add_option("--assets", opt.assets, "the assets folder (default: the source tree's)");
  CLI11_PARSE(cli, argc, argv);
  fs::create_directories(opt.out);
  // The game is expected in a sibling folder of this program's: build/soak/inkderby-soak gives
  // build/game/inkderby. The path is only printed in the replay command.
  const fs::path game = fs::canonical("/proc/self/exe").parent_path().parent_path() / "game" / "inkderby";

  auto* shared = static_cast<Shared*>(
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (shared == MAP_FAILED) {
    std::cerr << "inkderby-soak: no shared memory\n";
    return 2;
  }
  const int64_t started = NowMs(), deadline = started + int64_t(opt.seconds * 1000);
  long runs = 0, frames = 0, levels = 0, completed = 0, failed = 0, findings = 0;
  long undos = 0, pauseRestarts = 0, chases = 0;
  std::set<long> indices;
  for (uint32_t seed = opt.seed; NowMs() < deadline; ++seed, ++runs) {
    // Clears the previous child's tallies, finding text and frame start, so each run is added to
    // the totals once.
    std::memset(static_cast<void*>(shared), 0, sizeof(Shared));
    // Text still buffered at the fork would be copied into the child and written a second time
    // when it exits.
    std::cout.flush();
    pid_t pid = fork();
    if (pid == 0) {
      int fd = ::open(LogOf(opt, seed).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      std::exit(PlayOne(opt, seed, deadline, *shared));  // exit, not _exit: the leak check runs at exit
    }
    int status = 0;
    bool hung = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      // Read once, so the test for zero and the subtraction use the same value even if the child
      // finishes the frame in between.
      int64_t start = shared->frameStartMs;
      if (start && NowMs() - start > int64_t(opt.hangSeconds * 1000)) {
        kill(pid, SIGKILL);
        // Waits for the killed child so that no zombie is left. The status now shows SIGKILL,
        // which is why the hung flag is tested before the signal below.
        waitpid(pid, &status, 0);
        hung = true;
        break;
      }
      usleep(20 * 1000);
    }
    frames += shared->frames;
    levels += shared->levels;
    completed += shared->completed;
    failed += shared->failed;
    undos += shared->undos;
    pauseRestarts += shared->pauseRestarts;
    chases += shared->chases;
    for (int i = 0; i < MaxLevelIndices; ++i)
      if (shared->seen[i]) indices.insert(i);
    // A leak reported while the child exits changes its exit code, so a run that played through
    // without a finding can still fail here.
    const bool clean = !hung && WIFEXITED(status) && WEXITSTATUS(status) == Clean;
    if (clean) {
      fs::remove(ScriptOf(opt, seed));
      fs::remove(LogOf(opt, seed));
      continue;
    }
    ++findings;
    std::string what;
    if (hung)
      what = "hang: frame still running after " + std::to_string(opt.hangSeconds) + " s";
    else if (WIFEXITED(status) && (WEXITSTATUS(status) == Finding || WEXITSTATUS(status) == Exception))
      what = shared->finding;
    else if (WIFSIGNALED(status))
      what = std::string("crash: ") + strsignal(WTERMSIG(status));
    else
      what = "crash or sanitizer report: exit " + std::to_string(WEXITSTATUS(status));
    // The replay needs one frame more than this index in order to reach it: a finding at frame 41
    // prints --frames 42.
    const long frame = shared->frame;
    std::cout << "soak: FINDING seed " << seed << ", frame " << frame << ": " << what << "\n"
              << Excerpt(LogOf(opt, seed)) << "  script: " << ScriptOf(opt, seed).string()
              << "\n  log: " << LogOf(opt, seed).string() << "\n  replay: " << game.string()
              << " --headless --dev --seed " << seed << " --frames " << frame + 1 << " --script "
              << ScriptOf(opt, seed).string() << (opt.assets.empty() ? "" : " --assets " + opt.assets)
              << " --data-dir $(mktemp -d)\n";
  }
  std::cout << "soak: " << runs << " runs (seeds " << opt.seed << " to " << opt.seed + uint32_t(runs) - 1
            << "), " << frames << " frames, " << levels << " levels started (" << indices.size()
            << " level numbers), " << completed << " won, " << failed << " lost, " << undos
            << " strokes taken back, " << pauseRestarts << " restarts from the pause panel, " << chases
            << " chases, " << findings << " findings in " << double(NowMs() - started) / 1000 << " s\n";
  return findings ? 1 : 0;
}
