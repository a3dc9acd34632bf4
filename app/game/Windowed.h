// The windowed host loop: the same game in an SDL window with the OpenGL renderer and the audio device.
#pragma once

namespace app {

class GameHost;

/// Boots the host, opens the window and plays until the window closes; returns the exit code.
int RunWindowed(GameHost& host);

}  // namespace app
