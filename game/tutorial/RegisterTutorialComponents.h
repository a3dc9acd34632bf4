// Template names of the tutorial and motion-scheme components.
#pragma once

namespace game {
/// Registers Tutorial, HandCursor, FingerDirection, TestTutorial, PlayerControlTypes and TestMotion with the
/// template loader; call once at start-up, with the other registrations.
void RegisterTutorialComponents();
}  // namespace game
