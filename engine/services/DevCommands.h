// The registry of developer commands: what the developer console lists and what a script's
// "console" action runs. It holds no UI; the overlay reads it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named actions grouped by category, kept in registration order. Main thread only.
class DevCommands {
 public:
  /// Adds `name` under `category`. Names are unique across categories because Run finds a command by
  /// name alone; an empty name or category, an empty action, or a name already taken throws
  /// std::invalid_argument naming the command.
  void Register(std::string_view category, std::string_view name, std::function<void()> action);
  /// Runs the command called `name` and returns true, or returns false when there is none.
  /// The action may register further commands.
  bool Run(std::string_view name);
  /// Whether a command called `name` is registered.
  bool Has(std::string_view name) const;
  /// The categories in the order their first command was registered.
  std::vector<std::string> Categories() const;
  /// The names in `category`, in registration order; empty for an unknown category.
  std::vector<std::string> Commands(std::string_view category) const;

 private:
  struct Command {
    std::string category;
    std::string name;
    std::function<void()> action;
  };
  // A console holds a handful of commands, so a plain list searched in order is enough.
  std::vector<Command> _commands;
};

}  // namespace engine
