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
  /// A command that takes the rest of its line as an argument ("ExportEnemy enemy4"); the console's button
  /// runs it with an empty argument.
  void Register(std::string_view category, std::string_view name,
                std::function<void(std::string_view)> action);
  /// Runs `line`: a command name, optionally followed by a space and an argument, and returns true; returns
  /// false when there is no such command, or when a command that takes no argument is given one.
  /// The action may register further commands; what it throws reaches the caller.
  bool Run(std::string_view line);
  bool Has(std::string_view name) const;
  /// The categories in the order their first command was registered.
  std::vector<std::string> Categories() const;
  /// The names in `category`, in registration order; empty for an unknown category.
  std::vector<std::string> Commands(std::string_view category) const;

 private:
  struct Command {
    std::string category;
    std::string name;
    std::function<void(std::string_view)> action;
    bool takesArgument = false;
  };
  // A console holds a handful of commands, so a plain list searched in order is enough.
  std::vector<Command> commands_;
};

}  // namespace engine
