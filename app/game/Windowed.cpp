#include "app/game/Windowed.h"

#include <iostream>

#include "app/game/GameHost.h"

namespace app {

int RunWindowed(GameHost& host) {
  (void)host;
  std::cerr << "inkderby: the window is not available in this build yet; use --headless\n";
  return 1;
}

}  // namespace app
