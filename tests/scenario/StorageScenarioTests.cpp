// Where a run's progress, analytics and event log go, and what it does when they cannot be written.
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/storage/SqliteStore.h"
#include "tests/support/ScenarioFixture.h"

using namespace scenario;

// The suites, each named for what its tests check.
using EventLogTest = ScenarioTest;
using StorageTest = ScenarioTest;
namespace fs = std::filesystem;

TEST_F(EventLogTest, TheEventLogFileHasEachFramesLinesAsSoonAsTheFrameEnds) {
  // A window's run ends as often by a kill as by a quit; what reached the file before then is what is left.
  app::HostOptions o;
  o.headless = true;
  o.assetsDir = INKDERBY_ASSETS;
  o.dataDir = DataDir();
  o.events = (dir_ / "events.jsonl").string();
  app::GameHost host(o);
  host.Boot();
  host.Frame(1.0f / 60.0f);
  // The file is read while the host is still running. Lines that reach the disk only when the log
  // closes would be missing here, so moving this below Shutdown would empty the test of its point.
  std::ifstream in(o.events);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, text.find('\n')), R"({"frame":0,"t":0.0,"type":"session","seed":1})");
  EXPECT_NE(text.find(R"("type":"level")"), std::string::npos) << text;
  host.Shutdown();
}

namespace {

// Opens the database afresh, so it reports what is in the file and not what a running host holds
// in memory. A missing key gives "<absent>", which shows up plainly in a failed comparison.
std::string SavedIn(const std::string& dataDir) {
  engine::SqliteStore store(dataDir + "/progress.db");
  return store.Get("SaveData_KEY").value_or("<absent>");
}

// While it lives, no file this process writes can grow, as on a disk with no room left. The signal a write
// past the limit raises is ignored, so the write fails as one on a full disk does.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &before_);
    // Ignored before the limit drops, because the default action of SIGXFSZ ends the process. The
    // old handler is kept for the destructor.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit becomes 0. The hard limit stays as it was, since an unprivileged process
    // could not raise it again and the destructor could not restore the old state.
    rlimit none{0, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
  }
  // Undone in reverse: the limit is lifted while the signal is still ignored, so no write in
  // between can end the process.
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  // A copy's destructor would lift the limit while the first object still stood for a full disk.
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};

// The tests compare this text byte for byte with what the store holds afterwards, so even a change
// of spacing or key order in a stored save would show.
const char* SecondLevel =
    R"({"LevelIndex":1,"LevelSortIndex":1,"Money":100,"MoneyIncomeLevel":1,"BallSizeSpeedLevel":1,"HealthLevel":1,"IsTutorialComplete":false})";

}  // namespace

TEST_F(StorageTest, AFullDiskPlaysOnFromTheSavedLevelAndSaysOnceThatProgressIsNotKept) {
  // The store is a temporary, gone at the end of this statement, so the save is written before the
  // disk fills and before the host opens the same file.
  engine::SqliteStore(DataDir() + "/progress.db").Set("SaveData_KEY", SecondLevel);
  app::HostOptions o;
  o.headless = true;
  o.dev = true;
  o.assetsDir = INKDERBY_ASSETS;
  o.dataDir = DataDir();
  o.script = dir_.Write("win.jsonl", R"({"frame":3,"key":"W"})").string();
  Events run;
  std::vector<std::string> warnings;
  {
    // Declared before the host, so it is destroyed after it and the host's own teardown also meets
    // the full disk. The script above had to be written first, and the block's end lifts the limit
    // before the checks.
    FullDisk full;
    app::GameHost host(o);
    host.AddEventSink([&run](const engine::EventLog::Line& l) { run.push_back(Json::parse(l.dump())); });
    ASSERT_NO_THROW(host.Boot());
    for (int f = 0; f < 6; ++f) {
      host.Frame(1.0f / 60.0f);
      warnings.insert(warnings.end(), host.warnings().begin(), host.warnings().end());
      // Without this, one warning left in the list would be copied again after each later frame
      // and counted more than once.
      host.warnings().clear();
    }
    host.Shutdown();
  }
  ASSERT_FALSE(Of(run, "level").empty());
  EXPECT_EQ(Of(run, "level")[0]["levelIndex"], 1);
  ASSERT_EQ(Of(run, "result").size(), 1u);
  EXPECT_EQ(Of(run, "result")[0]["result"], "complete");
  size_t told = 0;
  for (const std::string& w : warnings) told += w.find("progress will not be kept") != std::string::npos;
  EXPECT_EQ(told, 1u) << testing::PrintToString(warnings);
  EXPECT_EQ(SavedIn(DataDir()), SecondLevel);
}

TEST_F(StorageTest, HeadlessRunsAndReplaysLeaveTheDataFolderAloneUnlessGivenOne) {
  const fs::path home = dir_ / "home", xdg = dir_ / "xdg", given = dir_ / "given";
  const std::string recording =
      dir_.Write("recording.jsonl", R"({"frame":0,"session":{"fps":60,"seed":1,"dev":true,"saved":null}}
{"frame":3,"key":"W"}
{"frame":6,"quit":true})")
          .string();
  const std::string win = dir_.Write("win.jsonl", R"({"frame":3,"key":"W"})").string();
  struct Case {
    std::string args;
    bool writesGiven;  // whether `given` ends up holding progress and analytics
  };
  const Case cases[] = {
      {"--script " + recording, false},
      {"--frames 8 --script " + win, false},
      {"--script " + recording + " --data-dir " + given.string(), false},  // the recording carries its own
      {"--frames 8 --script " + win + " --data-dir " + given.string(), true},
  };
  for (const Case& c : cases) {
    // Each case starts without the folder, so files from an earlier case cannot pass for its own.
    // Removing a folder that does not exist is no error.
    fs::remove_all(given);
    // The two variables are set for this one command only. The paths go to the shell unquoted, so
    // they must hold no spaces.
    std::string command = "HOME=" + home.string() + " XDG_DATA_HOME=" + xdg.string() + " " + INKDERBY_BINARY +
                          " --headless --dev " + c.args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.args;
    EXPECT_FALSE(fs::exists(home)) << c.args;
    EXPECT_FALSE(fs::exists(xdg)) << c.args;
    EXPECT_EQ(fs::exists(given / "progress.db"), c.writesGiven) << c.args;
    EXPECT_EQ(fs::exists(given / "analytics.jsonl"), c.writesGiven) << c.args;
  }
}

TEST_F(StorageTest, HelpAndReadmeSayWhereProgressGoesWhenNoFolderIsNamed) {
  const fs::path help = dir_ / "help.txt";
  ASSERT_EQ(std::system((std::string(INKDERBY_BINARY) + " --help >" + help.string()).c_str()), 0);
  // A file that cannot be opened reads as an empty string, so each phrase sought in it is then
  // reported.
  auto text = [](const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string said = text(help), readme = text(fs::path(INKDERBY_SOURCE) / "README.md");
  for (const char* phrase : {"(with HOME unset too) ./inkderby-data", "A headless run without --data-dir"})
    EXPECT_NE(said.find(phrase), std::string::npos) << phrase;
  for (const char* phrase : {"`inkderby-data` in the current folder when `HOME` is unset too",
                             "headless run keeps both in memory"})
    EXPECT_NE(readme.find(phrase), std::string::npos) << phrase;
}

TEST_F(StorageTest, ASaveRefusedByADiskThatFilledDuringPlayIsLoggedAsRefused) {
  engine::SqliteStore(DataDir() + "/progress.db").Set("SaveData_KEY", SecondLevel);
  // Empty at first, so seeding and boot can write. The callback fills it in frame 1, two frames
  // before the key press in frame 3.
  std::optional<FullDisk> full;
  Events run = Run(R"({"frame":3,"key":"W"})", 6, true, [&](app::GameHost& h) {
    if (h.FrameIndex() == 1) full.emplace();  // the store opened; the disk fills before the win
  });
  full.reset();
  EXPECT_TRUE(Of(run, "save").empty());
  ASSERT_EQ(Of(run, "saveRefused").size(), 1u);
  // The save held LevelIndex 1 and the win moves it to 2, so the refused value is the new
  // progress. It is JSON kept inside a string, hence the text search.
  EXPECT_NE(Of(run, "saveRefused")[0]["value"].get<std::string>().find(R"("LevelIndex":2)"),
            std::string::npos);
  EXPECT_EQ(SavedIn(DataDir()), SecondLevel);
}
