// Why a level was lost, in the player's words, from the game manager's result cause and what did it.
#pragma once

#include <string>
#include <string_view>

namespace game {

/// Broken into lines that fit the failed popup. `cause` and `by` as GameManager::ResultCause() and ResultBy()
/// give them. Empty for a cause the player needs no word on (none recorded, or a win).
std::string FailureReason(std::string_view cause, std::string_view by);

}  // namespace game
