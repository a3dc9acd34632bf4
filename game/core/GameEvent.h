// A lifecycle event of the game manager: a multicast event that also writes an "event" line to the log.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/EventLog.h"

namespace game {

class GameEvent : public engine::Event<> {
 public:
  explicit GameEvent(std::string name) : _name(std::move(name)) {}
  void SetLog(const engine::EventLog* log) { _log = log; }
  void Raise() const {
    if (_log) _log->Emit("event", {{"name", _name}});
    engine::Event<>::Raise();
  }
  void operator()() const { Raise(); }
  const std::string& name() const { return _name; }

 private:
  std::string _name;
  const engine::EventLog* _log = nullptr;
};

}  // namespace game
