// Asynchronous steps as C++20 coroutines, owned by a game object or component.
//
//   engine::Task GameManager::ShowLater() {
//     co_await engine::WaitMs(2000);   // game time; resumes in the frame update
//     ...                              // never reached if the GameManager was destroyed meanwhile
//   }
//
// A Task starts running inside the call and runs until its first wait. Its owner is the object whose
// member function it is, or the object named by an `OwnedBy` passed as its first argument (a member of the
// game manager whose wait belongs to the level), or the Object passed as the first argument of a free
// function. Prefer the first two: clang 14 cannot assemble a free coroutine under its sanitizer coverage
// ("Cannot represent a difference across sections"). When the owner
// is destroyed the wait never resumes and the coroutine frame is freed, so no continuation can touch a
// destroyed object. Tasks are fire-and-forget: the returned value need not be kept.
#pragma once

#include <exception>
#include <type_traits>

#include "engine/core/Cxx20.h"
#include "engine/core/Object.h"

namespace engine {

class Scheduler;

/// The first argument of a member coroutine whose waits belong to another object than the one it is a member
/// of: `engine::Task GameManager::PopupLater(engine::OwnedBy level, bool complete)` ends with the level.
struct OwnedBy {
  Object& owner;
};

class Task {
 public:
  struct promise_type {
    Object* owner = nullptr;

    template <class Self, class... A>
    requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, A&&...) : owner(&self) {}
    template <class Self, class... A>
    requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit promise_type(Self* self, A&&...) : owner(self) {}
    template <class Self, class... A>
    explicit promise_type(Self&, OwnedBy by, A&&...) : owner(&by.owner) {}

    Task get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    // An exception escaping a step is a bug in the game: let it reach the host loop.
    void unhandled_exception() { throw; }
  };
};

using TaskHandle = std::coroutine_handle<Task::promise_type>;

/// What a step waits for.
struct WaitCondition {
  enum class Kind { Seconds, NextFrame } kind = Kind::NextFrame;
  double seconds = 0;
};

/// Awaitable: suspends the step and files it with its owner's scene scheduler.
struct WaitAwaiter {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(TaskHandle handle);
  void await_resume() const noexcept {}
};

/// Waits whole milliseconds of game time, resuming in the frame update.
inline WaitAwaiter WaitMs(int milliseconds) {
  return {{WaitCondition::Kind::Seconds, double(milliseconds) / 1000.0}};
}
/// Waits seconds of game time, resuming in the frame update.
inline WaitAwaiter WaitSeconds(double seconds) { return {{WaitCondition::Kind::Seconds, seconds}}; }
/// Resumes in the next frame's update.
inline WaitAwaiter NextFrame() { return {{WaitCondition::Kind::NextFrame, 0}}; }

}  // namespace engine
