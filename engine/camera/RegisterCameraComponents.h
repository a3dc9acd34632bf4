// Makes the camera rig's components known to templates by name.
#pragma once

namespace engine {

/// Registers Camera, VirtualCamera, CameraBrain and TargetGroup under those names. Called once at start-up,
/// before any template is loaded; calling it again changes nothing.
void RegisterCameraComponents();

}  // namespace engine
