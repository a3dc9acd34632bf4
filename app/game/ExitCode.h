// The exit code of a run that ended with an exception, shared by the game and the tools that boot it.
#pragma once

#include <exception>

namespace app {

/// 2 for bad input (an asset, a physics or audio description, a script line), 1 for any other failure.
int ExitCodeFor(const std::exception& e);

}  // namespace app
