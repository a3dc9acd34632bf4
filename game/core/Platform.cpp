/*
 * Holds the one shared Platform, built on the first Current call.
 */
#include "game/core/Platform.h"

namespace game {

Platform& Platform::Current() {
  static Platform p;
  return p;
}

}  // namespace game
