// The developer command registry.
#include "engine/services/DevCommands.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void DevCommands::Register(std::string_view category, std::string_view name, std::function<void()> action) {
  std::string what = "developer command \"" + std::string(category) + "/" + std::string(name) + "\": ";
  if (name.empty()) throw std::invalid_argument(what + "the name is empty");
  if (category.empty()) throw std::invalid_argument(what + "the category is empty");
  if (!action) throw std::invalid_argument(what + "the action is empty");
  auto taken =
      std::find_if(_commands.begin(), _commands.end(), [&](const Command& c) { return c.name == name; });
  if (taken != _commands.end()) {
    throw std::invalid_argument(what + "the name is already registered under \"" + taken->category + "\"");
  }
  _commands.push_back({std::string(category), std::string(name), std::move(action)});
}

bool DevCommands::Has(std::string_view name) const {
  return std::any_of(_commands.begin(), _commands.end(), [&](const Command& c) { return c.name == name; });
}

bool DevCommands::Run(std::string_view name) {
  auto it =
      std::find_if(_commands.begin(), _commands.end(), [&](const Command& c) { return c.name == name; });
  if (it == _commands.end()) return false;
  // A copy, because an action that registers a command may move the list under the running one.
  std::function<void()> action = it->action;
  action();
  return true;
}

std::vector<std::string> DevCommands::Categories() const {
  std::vector<std::string> categories;
  for (const Command& c : _commands) {
    if (std::find(categories.begin(), categories.end(), c.category) == categories.end()) {
      categories.push_back(c.category);
    }
  }
  return categories;
}

std::vector<std::string> DevCommands::Commands(std::string_view category) const {
  std::vector<std::string> names;
  for (const Command& c : _commands) {
    if (c.category == category) names.push_back(c.name);
  }
  return names;
}

}  // namespace engine
