/*
 * Stateless conversions between engine values and the forms JSON can hold.
 */
#include "engine/core/JsonFieldsShared.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/FloatChars.h"

namespace engine {

using nlohmann::json;

std::string JsonPointerToken(std::string_view name) {
  std::string out;
  for (char c : name) {
    // Input is read once, so an added '~' isn't escaped again: "a/~b" gives "a~1~0b".
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

bool ToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // Tested before the cast, which is undefined beyond float's range; `out` stays untouched on
  // failure.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}

double ShortestDecimal(float f) {
  char buf[32];
  auto [end, ec] = FloatToChars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return double(f);
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

}  // namespace engine
