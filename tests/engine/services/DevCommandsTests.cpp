// The developer command registry: ordering as a console lists it, running by name, bad registrations.
#include <gtest/gtest.h>

#include "engine/services/DevCommands.h"

using namespace engine;

namespace {

// Registers commands under categories and checks what the registry lists, runs and refuses.
// Categories appear in the order of their first command, so a later "Levels" entry joins the
// existing group even after "Cheats" has begun. Lookups are exact and case-sensitive, and an
// unknown category gives an empty list instead of an error. Running needs only the command's name,
// which is why the registry keeps names unique across categories.
TEST(DevCommands, ListsCategoriesAndCommandsInRegistrationOrder) {
  DevCommands commands;
  auto nothing = [] {};
  commands.Register("Levels", "ResetLevel", nothing);
  commands.Register("Cheats", "Win", nothing);
  commands.Register("Levels", "GoToNextLevel", nothing);
  commands.Register("Levels", "GoToPreviousLevel", nothing);
  commands.Register("Audio", "Mute", nothing);
  EXPECT_EQ(commands.Categories(), (std::vector<std::string>{"Levels", "Cheats", "Audio"}));
  EXPECT_EQ(commands.Commands("Levels"),
            (std::vector<std::string>{"ResetLevel", "GoToNextLevel", "GoToPreviousLevel"}));
  EXPECT_EQ(commands.Commands("Cheats"), (std::vector<std::string>{"Win"}));
  EXPECT_TRUE(commands.Commands("levels").empty());
  EXPECT_TRUE(DevCommands().Categories().empty());
}

TEST(DevCommands, RunCallsExactlyTheNamedAction) {
  DevCommands commands;
  std::vector<std::string> ran;
  commands.Register("Levels", "ResetLevel", [&] { ran.push_back("reset"); });
  commands.Register("Levels", "GoToNextLevel", [&] { ran.push_back("next"); });
  EXPECT_TRUE(commands.Run("GoToNextLevel"));
  EXPECT_TRUE(commands.Run("GoToNextLevel"));
  // A prefix, a category name and an empty name all miss: Run reports false and calls nothing.
  EXPECT_FALSE(commands.Run("GoToNext"));
  EXPECT_FALSE(commands.Run("Levels"));
  EXPECT_FALSE(commands.Run(""));
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "next"}));
}

TEST(DevCommands, AnActionMayRegisterCommandsWhileItRuns) {
  DevCommands commands;
  int added = 0;
  commands.Register("Debug", "AddMany", [&] {
    // Enough registrations to move the list while this action is still running.
    for (int i = 0; i < 64; ++i) commands.Register("Debug", "Extra" + std::to_string(added++), [] {});
  });
  EXPECT_TRUE(commands.Run("AddMany"));
  EXPECT_TRUE(commands.Run("Extra63"));
  // AddMany itself plus the 64 it added.
  EXPECT_EQ(commands.Commands("Debug").size(), 65u);
}

TEST(DevCommands, BadRegistrationsAreRefusedAndLeaveTheRegistryAsItWas) {
  DevCommands commands;
  commands.Register("Levels", "ResetLevel", [] {});
  struct Case {
    const char* category;
    const char* name;
    bool hasAction;
  };
  const std::vector<Case> cases = {
      {"Other", "ResetLevel", true},  // names are unique across categories: Run takes a name alone
      {"Levels", "", true},
      {"", "Orphan", true},
      {"Levels", "NoAction", false},
  };
  for (const auto& c : cases) {
    std::function<void()> action;
    // Left unassigned, the function is empty, which is the NoAction case.
    if (c.hasAction) action = [] {};
    EXPECT_THROW(commands.Register(c.category, c.name, action), std::invalid_argument) << c.name;
  }
  // "Other" must not show up: a refused command may not leave its new category behind.
  EXPECT_EQ(commands.Categories(), (std::vector<std::string>{"Levels"}));
  EXPECT_EQ(commands.Commands("Levels"), (std::vector<std::string>{"ResetLevel"}));
}

}  // namespace
