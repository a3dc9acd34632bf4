// The developer command registry.
#include "engine/services/DevCommands.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void DevCommands::Register(std::string_view category, std::string_view name, std::function<void()> action) {
  // An empty action wrapped in the lambda would look non-empty and pass the check, so an empty
  // function is forwarded instead and the other overload throws.
  if (!action)
    Register(category, name, std::function<void(std::string_view)>{});
  else
    Register(category, name, [a = std::move(action)](std::string_view) { a(); });
  // The other overload has either thrown or appended this command last, so back() is the new
  // entry.
  commands_.back().takesArgument = false;
}

void DevCommands::Register(std::string_view category, std::string_view name,
                           std::function<void(std::string_view)> action) {
  std::string what = "developer command \"" + std::string(category) + "/" + std::string(name) + "\": ";
  // All checks come before the push_back, so a rejected command leaves the list as it was.
  if (name.empty()) throw std::invalid_argument(what + "the name is empty");
  if (category.empty()) throw std::invalid_argument(what + "the category is empty");
  if (!action) throw std::invalid_argument(what + "the action is empty");
  auto taken =
      std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
  if (taken != commands_.end()) {
    throw std::invalid_argument(what + "the name is already registered under \"" + taken->category + "\"");
  }
  // Run cuts the line at its first space, so a name holding one could never be matched.
  if (name.find(' ') != std::string_view::npos) throw std::invalid_argument(what + "the name holds a space");
  commands_.push_back({std::string(category), std::string(name), std::move(action), true});
}

bool DevCommands::Run(std::string_view line) {
  // "ExportEnemy enemy4" splits at index 11 into "ExportEnemy" and "enemy4". With no space, substr
  // takes the whole line as the name and the argument is empty.
  size_t space = line.find(' ');
  std::string_view name = line.substr(0, space);
  std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  auto it =
      std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
  // A trailing space alone leaves the argument empty, so it is accepted even for a command that
  // takes none.
  if (it == commands_.end() || (!it->takesArgument && !argument.empty())) return false;
  // A copy, because an action that registers a command may move the list under the running one.
  std::function<void(std::string_view)> action = it->action;
  action(argument);
  return true;
}

bool DevCommands::Has(std::string_view name) const {
  return std::any_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
}

std::vector<std::string> DevCommands::Categories() const {
  std::vector<std::string> categories;
  for (const Command& c : commands_) {
    // The linear search keeps first-seen order, which a sorted set would lose.
    if (std::find(categories.begin(), categories.end(), c.category) == categories.end()) {
      categories.push_back(c.category);
    }
  }
  return categories;
}

std::vector<std::string> DevCommands::Commands(std::string_view category) const {
  std::vector<std::string> names;
  for (const Command& c : commands_) {
    if (c.category == category) names.push_back(c.name);
  }
  return names;
}

}  // namespace engine
