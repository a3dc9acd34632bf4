// Makes the input component types known to templates by name.
#pragma once

namespace engine {

/// Registers Joystick. Call once at start-up, before templates that use it load; calling it again changes
/// nothing.
void RegisterInputComponents();

}  // namespace engine
