// Makes every component type of the engine and the game known to templates by name.
#pragma once

namespace game {
/// Registers every engine and game component type with the template loader and adds the subsystems' level
/// rules; call once at start-up.
void RegisterGameComponents();
}  // namespace game
