// The local services: the exact lines they leave behind, the social side's readiness, the observer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/LocalAnalytics.h"
#include "tests/support/ScratchDir.h"

using namespace engine;

namespace {

// Two instances open the same path in turn, each in its own block so that the first is destroyed
// before the second opens the file. The final comparison covers the whole file, so a second run
// that truncated it would lose the first six lines and fail.
TEST(LocalAnalytics, WritesOneLinePerCallAndKeepsEarlierRuns) {
  ScratchDir folder;
  auto dataDir = folder.Path() / "inkderby";  // not there yet: created on demand
  {
    LocalAnalytics services(dataDir);
    IAnalytics& analytics = services;
    ISocial& social = services;
    analytics.Initialize();
    social.Initialize({});
    social.ActivateApp();
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level - 1");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level - 1");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level - 12");
    // Flushed per call, so a crash right now would lose nothing.
    std::string sofar = ReadFile(dataDir / "analytics.jsonl");
    // The file is read while `services` is still alive, so lines held back until destruction would
    // be missing from the count.
    EXPECT_EQ(std::count(sofar.begin(), sofar.end(), '\n'), 6);
  }
  {
    LocalAnalytics secondRun(dataDir);
    secondRun.ProgressionEvent(ProgressionStatus::Start, R"(quote " and \ slash)");
  }
  // The order call, status, label is part of the expected text. A default `nlohmann::json` object
  // sorts its keys and would dump label before status.
  EXPECT_EQ(ReadFile(dataDir / "analytics.jsonl"),
            "{\"call\":\"initialize\"}\n"
            "{\"call\":\"social.initialize\"}\n"
            "{\"call\":\"social.activateApp\"}\n"
            "{\"call\":\"progression\",\"status\":\"start\",\"label\":\"Level - 1\"}\n"
            "{\"call\":\"progression\",\"status\":\"complete\",\"label\":\"Level - 1\"}\n"
            "{\"call\":\"progression\",\"status\":\"fail\",\"label\":\"Level - 12\"}\n"
            "{\"call\":\"progression\",\"status\":\"start\",\"label\":\"quote \\\" and \\\\ slash\"}\n");
}

TEST(LocalAnalytics, SocialIsReadyOnlyAfterInitializeAndCallsBackBeforeReturning) {
  ScratchDir folder;
  LocalAnalytics services(folder.Path());
  ISocial& social = services;
  services.Initialize();
  EXPECT_FALSE(social.IsInitialized()) << "the analytics side must not start the social side";

  std::vector<std::string> order;
  // The callback must find the social side ready, and it calls back into the same object while
  // `Initialize` is still running.
  social.Initialize([&] {
    order.push_back(social.IsInitialized() ? "callback, ready" : "callback, not ready");
    social.ActivateApp();
  });
  order.push_back("returned");
  // A callback deferred to a later moment would put "returned" first, or leave it as the only
  // entry.
  EXPECT_EQ(order, (std::vector<std::string>{"callback, ready", "returned"}));
  EXPECT_TRUE(social.IsInitialized());
}

TEST(LocalAnalytics, ObserverSeesEachCallAsWritten) {
  ScratchDir folder;
  std::vector<nlohmann::json> seen;
  LocalAnalytics services(folder.Path(), [&](const nlohmann::json& call) { seen.push_back(call); });
  services.Initialize();
  services.ProgressionEvent(ProgressionStatus::Fail, "Level - 2");
  // The empty braces select the social overload, while the call without arguments above is the
  // analytics one.
  services.Initialize({});
  // Fatal on a mismatch, because the lines below index `seen` up to 2.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], nlohmann::json({{"call", "initialize"}}));
  EXPECT_EQ(seen[1], nlohmann::json({{"call", "progression"}, {"status", "fail"}, {"label", "Level - 2"}}));
  EXPECT_EQ(seen[2], nlohmann::json({{"call", "social.initialize"}}));
}

TEST(LocalAnalytics, UnwritableDataFolderFailsAtConstructionNamingTheFile) {
  ScratchDir folder;
  std::ofstream(folder.Path() / "plain-file") << "x";
  struct Case {
    const char* what;
    std::filesystem::path dataDir;
  };
  const std::vector<Case> cases = {
      {"the data folder is a file", folder.Path() / "plain-file"},
      {"a parent of the data folder is a file", folder.Path() / "plain-file" / "inkderby"},
      {"the log's name is taken by a folder", folder.Path() / "log-is-folder"},
  };
  // Creates the log's own name as a directory. The data folder itself is then usable, and only
  // opening the file can fail. The cases above hold just paths, so this may follow them but must
  // precede the loop.
  std::filesystem::create_directories(folder.Path() / "log-is-folder" / "analytics.jsonl");
  for (const auto& c : cases) {
    try {
      LocalAnalytics services(c.dataDir);
      ADD_FAILURE() << c.what << ": constructed without an error";
    } catch (const std::runtime_error& e) {
      // A filesystem error is also a `runtime_error`, so catching the type is not enough: the
      // message must hold the full log path, not just the folder that failed.
      EXPECT_NE(std::string(e.what()).find((c.dataDir / "analytics.jsonl").string()), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

TEST(LocalAnalytics, AWriteTheDiskRefusesIsReportedOnceAndPlayGoesOn) {
  ScratchDir folder;
  // The link must exist before construction. Opening `/dev/full` succeeds and only writes fail, so
  // the constructor passes and the error surfaces in the calls.
  std::filesystem::create_symlink("/dev/full", folder.Path() / "analytics.jsonl");  // every write: no space
  std::vector<std::string> failures;
  std::vector<nlohmann::json> seen;
  LocalAnalytics services(
      folder.Path(), [&](const nlohmann::json& call) { seen.push_back(call); },
      [&](const std::string& why) { failures.push_back(why); });
  EXPECT_NO_THROW(services.Initialize());
  EXPECT_NO_THROW(services.ProgressionEvent(ProgressionStatus::Start, "Level - 1"));
  // Two calls fail to write, yet one report is expected.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find((folder.Path() / "analytics.jsonl").string() + ": cannot write"),
            std::string::npos)
      << failures[0];
  EXPECT_EQ(seen.size(), 2u) << "the calls still reach the observer";
}

TEST(LocalAnalytics, WithNoDataFolderItWritesNothingAndStillTellsTheObserver) {
  std::vector<nlohmann::json> seen;
  LocalAnalytics services(std::nullopt, [&](const nlohmann::json& call) { seen.push_back(call); });
  services.Initialize();
  services.ProgressionEvent(ProgressionStatus::Complete, "Level - 3");
  EXPECT_EQ(seen.size(), 2u);
  // With `std::nullopt` as the folder there is no log, which `File()` shows as an empty path.
  EXPECT_TRUE(services.File().empty());
}

}  // namespace
