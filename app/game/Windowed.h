// The windowed host loop: the same game in an SDL window with the OpenGL renderer and the audio device.
#pragma once

#include <functional>

#include "app/game/VehiclePicture.h"

namespace app {

class GameHost;

/// Boots the host, opens the window and plays until the window closes; returns the exit code.
/// `beforeEvents`, if set, runs at the start of every frame before the window reads the device's events
/// (tests queue device events there). `drawVehicle`, if set, draws a vehicle's picture with the window's
/// renderer: the start screen's picture of a challenger, who has no picture file.
int RunWindowed(GameHost& host, const std::function<void(GameHost&)>& beforeEvents = {},
                const VehiclePicture& drawVehicle = {});

}  // namespace app
