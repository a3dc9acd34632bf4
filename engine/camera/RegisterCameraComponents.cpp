// Template names of the camera rig's components.
#include "engine/camera/RegisterCameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Ties each template type name to the component class built for it; a template's "type" string
// must match one of these names, so renaming one breaks existing templates.
void RegisterCameraComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
  ComponentRegistry::Register<CameraBrain>("CameraBrain");
  ComponentRegistry::Register<TargetGroup>("TargetGroup");
}

}  // namespace engine
