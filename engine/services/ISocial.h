// The social service as the game sees it: start it, then record app launches.
#pragma once

#include <functional>

namespace engine {

/// A social service. Called on the main thread.
class ISocial {
 public:
  virtual ~ISocial() = default;

  /// Whether Initialize has completed.
  virtual bool IsInitialized() = 0;
  /// Starts the service. `onReady` (may be empty) is called once the service is ready, on the main
  /// thread; an implementation may call it before Initialize returns.
  virtual void Initialize(std::function<void()> onReady) = 0;
  /// Records one launch of the app.
  virtual void ActivateApp() = 0;
};

}  // namespace engine
