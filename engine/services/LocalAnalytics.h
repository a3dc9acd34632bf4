// Analytics and social services with no network: every call becomes one JSON line in the data folder,
// so runs can be checked afterwards and a real SDK can later stand behind the same interfaces.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/services/IAnalytics.h"
#include "engine/services/ISocial.h"

namespace engine {

/// Appends each call to `<data dir>/analytics.jsonl`, one JSON object per line, flushed at once:
/// {"call":"initialize"}, {"call":"progression","status":"start","label":"Level - 1"},
/// {"call":"social.initialize"}, {"call":"social.activateApp"}. Queries (IsInitialized) are not calls
/// on the service and are not written. Lines from earlier runs are kept. Main thread only.
class LocalAnalytics : public IAnalytics, public ISocial {
 public:
  /// Receives each call's object right after it is written, e.g. to mirror it into the host's event log.
  using Observer = std::function<void(const nlohmann::json& call)>;
  /// Told, once, that a write failed (the message names the file); nothing is written after it.
  using OnFailure = std::function<void(const std::string& why)>;

  /// Opens (creating it and its folder if missing) the log in `dataDir`. Throws std::runtime_error
  /// naming the file when it cannot be opened for writing. A write that fails later (a full disk) does not
  /// throw: it goes to `onFailure` and the calls after it are no longer written. With no `dataDir` nothing
  /// is written anywhere, for runs that must leave no files; the observer still sees every call.
  explicit LocalAnalytics(const std::optional<std::filesystem::path>& dataDir, Observer observer = {},
                          OnFailure onFailure = {});

  void Initialize() override;
  void ProgressionEvent(ProgressionStatus status, std::string_view label) override;

  /// False until the social Initialize has been called.
  bool IsInitialized() override;
  /// Marks the social side ready and calls `onReady` before returning.
  void Initialize(std::function<void()> onReady) override;
  void ActivateApp() override;

  /// The log file being appended to; empty when there is none.
  const std::filesystem::path& File() const { return file_; }

 private:
  void Write(const nlohmann::ordered_json& call);

  std::filesystem::path file_;
  std::ofstream out_;
  Observer observer_;
  OnFailure onFailure_;
  bool writing_ = false;
  bool socialReady_ = false;
};

}  // namespace engine
