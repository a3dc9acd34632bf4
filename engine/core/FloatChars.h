// The shortest text that reads back as the same float, as std::to_chars writes it. libc++ before 14 (the
// browser build's) has only the integer overloads; there the shortest %g precision that reads back stands in,
// which gives the same digits (the shortest that round-trip, correctly rounded), so the same value.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  for (int precision = 1; precision <= 9; ++precision) {
    int n = std::snprintf(first, std::size_t(last - first), "%.*g", precision, double(value));
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    if (precision == 9 || std::strtof(first, nullptr) == value) return {first + n, std::errc()};
  }
  return {last, std::errc::value_too_large};
#else
  return std::to_chars(first, last, value);
#endif
}

}  // namespace engine
