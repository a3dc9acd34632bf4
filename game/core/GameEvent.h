// A lifecycle event of the game manager: a multicast event that also writes an "event" line to the log.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/EventLog.h"

namespace game {

class GameEvent : public engine::Event<> {
 public:
  explicit GameEvent(std::string name) : name_(std::move(name)) {}
  void SetLog(const engine::EventLog* log) { log_ = log; }
  void Raise() const {
    if (log_) log_->Emit("event", {{"name", name_}});
    engine::Event<>::Raise();
  }
  void operator()() const { Raise(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  const engine::EventLog* log_ = nullptr;
};

}  // namespace game
