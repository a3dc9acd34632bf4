/*
 * Runs each fight as a child process and follows its event log through a pipe. RunFights starts
 * worker threads that draw job indexes from a shared counter and call Play for each. Play writes
 * the script, spawns the game, feeds complete output lines to the FightLog and kills the child
 * once the log has told enough. A failed spawn or a bad exit is stored in that job's FightRun, so
 * the remaining jobs carry on.
 */
#include "app/report/FightRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace app::report {

namespace {

namespace fs = std::filesystem;

// Keeps the last `bytes` characters, with "..." in front when something was cut. A file that
// cannot be opened gives an empty text.
std::string Tail(const fs::path& file, size_t bytes) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.size() > bytes) text = "..." + text.substr(text.size() - bytes);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Reads the child's event log as it comes and ends the child once the log has told what the job asked.
FightRun Play(const Game& game, const FightJob& job, const fs::path& folder) {
  FightRun run;
  // Creates the job's folder along with its data folder, so it must come before the script is
  // written.
  fs::create_directories(folder / "data");
  const fs::path script = folder / "script.jsonl", errors = folder / "stderr.txt";
  std::ofstream(script) << job.script;
  std::vector<std::string> args{game.binary,  "--headless",
                                "--assets",   game.assets,
                                "--level",    job.level,
                                "--seed",     std::to_string(job.seed),
                                "--script",   script.string(),
                                "--events",   "-",
                                "--frames",   std::to_string(job.frames),
                                "--data-dir", (folder / "data").string()};
  std::vector<char*> argv;
  // These pointers refer into the strings of `args`, which must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec on both ends: a child started by another thread must not keep this pipe open, or this
  // reader would never see its end.
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.error = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard output does not inherit close-on-exec, so it is the one pipe end
  // that survives into the game.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, hence strerror(spawned) below.
  const int spawned = posix_spawn(&pid, game.binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go: while it is open, read would not report the end
  // of the output after the child exits.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    run.error = game.binary + ": " + std::strerror(spawned);
    return run;
  }

  bool ended = false;
  std::string pending;
  char buffer[1 << 16];
  while (!ended) {
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer, size_t(got));
    size_t start = 0;
    // Handles complete lines only. If a read brings {"a":1}, a newline and then {"b", the first 8
    // characters are consumed and {"b" waits for the next read.
    for (size_t end; !ended && (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
      nlohmann::json line =
          nlohmann::json::parse(pending.begin() + long(start), pending.begin() + long(end), nullptr, false);
      if (line.is_discarded()) continue;  // not an event line
      ended = run.log.Saw(line) || (job.untilDriving && run.log.drivingFrom);
    }
    pending.erase(0, start);
  }
  // Without the kill, waitpid below would wait for the game to use up its remaining frames.
  if (ended) kill(pid, SIGKILL);
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed on purpose reports a signal, so its status is not examined. A normal exit
  // without a result is no error either; Judge calls it NoResult.
  if (!ended && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    std::string how = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                        : "signal " + std::to_string(WTERMSIG(status));
    run.error = job.level + " seed " + std::to_string(job.seed) + ": the game ended with " + how + ": " +
                Tail(errors, 600);
  }
  return run;
}

}  // namespace

std::vector<FightRun> RunFights(const Game& game, const std::vector<FightJob>& jobs, int parallel,
                                void (*progress)(size_t done, size_t all)) {
  std::string pattern = (fs::temp_directory_path() / "inkderby-fights-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `root` can be taken from `pattern` only
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error(pattern + ": " + std::strerror(errno));
  const fs::path root = pattern;
  // Sized up front so that each worker writes to its own element: that needs no lock and keeps the
  // runs in job order.
  std::vector<FightRun> runs(jobs.size());
  std::atomic<size_t> next{0}, done{0};
  std::mutex told;
  auto worker = [&] {
    // The atomic increment gives each index to one worker. With 3 jobs and 2 workers, 0, 1 and 2
    // are handed out, and a worker that draws 3 or more stops.
    for (size_t i; (i = next++) < jobs.size();) {
      const fs::path folder = root / std::to_string(i);
      runs[i] = Play(game, jobs[i], folder);
      // The error_code overload reports a failed removal without throwing; an exception leaving a
      // thread would end the whole program.
      std::error_code ignored;
      fs::remove_all(folder, ignored);
      const size_t finished = ++done;
      if (progress) {
        // The lock keeps calls to `progress` from overlapping. The count is taken before it, so
        // two workers finishing together may report 5 before 4.
        std::lock_guard lock(told);
        progress(finished, jobs.size());
      }
    }
  };
  std::vector<std::thread> workers;
  // A `parallel` of zero or less still starts one worker.
  for (int w = 0; w < std::max(1, parallel); ++w) workers.emplace_back(worker);
  for (std::thread& t : workers) t.join();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return runs;
}

}  // namespace app::report
