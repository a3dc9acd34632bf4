/*
 * Links the type name used in template JSON to the Joystick class.
 */
#include "engine/input/RegisterInputComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Joystick.h"

namespace engine {

void RegisterInputComponents() { ComponentRegistry::Register<Joystick>("Joystick"); }

}  // namespace engine
