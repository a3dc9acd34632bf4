// The kinds of tutorial hand animation.
#pragma once

#include <string_view>

namespace game {

enum class TutorialType {
  MoveInfinitive = 0,
  DownSwipe = 1,
  UpSwipe = 2,
  RightSwipe = 3,
  LeftSwipe = 4,
  MoveRightLeft = 5,
  Click = 6
};

inline constexpr std::string_view TutorialTypeNames[] = {
    "MoveInfinitive", "DownSwipe", "UpSwipe", "RightSwipe", "LeftSwipe", "MoveRightLeft", "Click"};

}  // namespace game
