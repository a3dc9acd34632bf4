// One enumeration to generate: its name and its members.
#pragma once

#include <string>
#include <vector>

namespace game {

/// An enumeration of an EnumEditor asset. `Name` is also the file name without extension.
struct EnumConfig {
  std::string Name;
  std::vector<std::string> Enum;  ///< member names, in order, as authored (blanks are removed on writing)
};

}  // namespace game
