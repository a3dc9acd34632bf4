// The analytics service as the game sees it: an initialisation and progression events, nothing returned.
#pragma once

#include <string_view>

namespace engine {

/// The outcome a progression event reports.
enum class ProgressionStatus { Start, Complete, Fail };

/// The lower-case name of a status as it appears in logs: "start", "complete" or "fail".
constexpr std::string_view ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

/// An analytics service. Called on the main thread; no call waits for or returns anything, so an
/// implementation may send, queue or drop events as its transport allows.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  /// Starts the service with its own settings. Called once, before the first event.
  virtual void Initialize() = 0;
  /// Reports that a level started, was completed or failed; `label` names the level ("Level - 3").
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view label) = 0;
};

}  // namespace engine
