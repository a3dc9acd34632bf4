// Local analytics: JSON lines appended to a file.
#include "engine/services/LocalAnalytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

LocalAnalytics::LocalAnalytics(const std::optional<std::filesystem::path>& dataDir, Observer observer,
                               OnFailure onFailure)
    : observer_(std::move(observer)), onFailure_(std::move(onFailure)) {
  if (!dataDir) return;
  file_ = *dataDir / "analytics.jsonl";
  std::error_code error;
  std::filesystem::create_directories(*dataDir, error);
  if (error) {
    throw std::runtime_error(file_.string() + ": cannot create the data folder: " + error.message());
  }
  out_.open(file_, std::ios::binary | std::ios::app);
  if (!out_) throw std::runtime_error(file_.string() + ": cannot open for writing: " + Reason());
  writing_ = true;
}

void LocalAnalytics::Write(const nlohmann::ordered_json& call) {
  if (writing_) {
    // ordered_json keeps "call" first, which makes the log easy to scan by eye.
    // Labels come from game code; a stray invalid byte is replaced rather than losing the whole line.
    out_ << call.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) {
      // A full disk is no reason to stop a game that reports to no one but this file.
      writing_ = false;
      if (onFailure_) onFailure_(file_.string() + ": cannot write: " + Reason());
    }
  }
  if (observer_) observer_(nlohmann::json(call));
}

void LocalAnalytics::Initialize() { Write({{"call", "initialize"}}); }

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view label) {
  Write({{"call", "progression"}, {"status", ToString(status)}, {"label", std::string(label)}});
}

bool LocalAnalytics::IsInitialized() { return socialReady_; }

void LocalAnalytics::Initialize(std::function<void()> onReady) {
  Write({{"call", "social.initialize"}});
  socialReady_ = true;
  if (onReady) onReady();
}

void LocalAnalytics::ActivateApp() { Write({{"call", "social.activateApp"}}); }

}  // namespace engine
