// What the JSON field reader and writer share: member names as pointer tokens, and floats in and out.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A member name as a JSON pointer token ("a/b" becomes "a~1b").
std::string JsonPointerToken(std::string_view name);

/// A JSON number that a float can hold: JSON allows 1e300, a float does not. False for anything else.
bool ToFloat(const nlohmann::json& v, float& out);

/// The shortest decimal that reads back as the same float: 0.1f is written as 0.1, not 0.10000000149011612,
/// so written files stay readable and still load to the very same values.
double ShortestDecimal(float f);

}  // namespace engine
