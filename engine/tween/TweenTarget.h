// What a tween animates, as far as the tween engine needs to know: a key to stop it by, and whether it
// still exists.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// Identifies the thing a tween or sequence animates without knowing its type. `key` groups tweens for
/// TweenManager::KillTarget (0 means "no target": such tweens are never matched). `alive`, when set, is
/// asked before every advance; once it answers false the tween is dropped without completing and without
/// calling any of its actions, which is how tweens end with a destroyed object.
struct TweenTarget {
  std::uint64_t key = 0;
  std::function<bool()> alive;

  TweenTarget() = default;
  explicit TweenTarget(std::uint64_t key_, std::function<bool()> alive_ = {})
      : key(key_), alive(std::move(alive_)) {}
  explicit TweenTarget(const void* object, std::function<bool()> alive_ = {})
      : key(Key(object)), alive(std::move(alive_)) {}

  /// The key of an object known by its address, for KillTarget.
  static std::uint64_t Key(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

  /// True unless a liveness check is set and fails.
  bool IsAlive() const { return !alive || alive(); }
};

}  // namespace engine
