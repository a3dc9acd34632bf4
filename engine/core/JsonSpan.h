// Where a value stands in a JSON text, so a tool can rewrite one value and leave every other byte alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// Byte range [begin, end) of a value in a text.
struct TextSpan {
  size_t begin = 0, end = 0;
};

/// The span of the value at `pointer` (a JSON pointer, "/Group/Field", "" for the whole text) in `text`, or
/// nullopt when the text holds no such value or is not well-formed where the scan passes.
std::optional<TextSpan> FindJsonValue(std::string_view text, std::string_view pointer);

}  // namespace engine
