// Writes one enumeration source file from a list of member names: the authoring side of generated enums.
#pragma once

#include <charconv>
#include <concepts>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

/// The text form of a member: strings as they are.
inline std::string ToText(std::string_view text) { return std::string(text); }
/// A null pointer reads as an empty text (so the member is skipped) rather than being dereferenced.
inline std::string ToText(const char* text) { return text ? std::string(text) : std::string(); }

/// The text form of a member: a char is itself, a bool "true" or "false", other numbers their shortest
/// decimal form that reads back the same (1.5, 0.1, 42, -7).
template <class T>
requires std::is_arithmetic_v<T> std::string ToText(T value) {
  if constexpr (std::is_same_v<T, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
}

/// A collection whose elements have a text form; other element types can join by declaring a ToText
/// overload in their own namespace.
template <class T>
concept EnumMembers = std::ranges::input_range<const T> &&
    requires(std::ranges::range_reference_t<const T> element) {
  { ToText(element) } -> std::convertible_to<std::string>;
};

/// Writes enumeration sources. Stateless.
class EnumCreator {
 public:
  /// The extension of every generated file.
  static constexpr std::string_view extension = ".cs";

  /// The file WriteToEnum writes: the plain concatenation path + name + extension, so `path` must end
  /// with a separator to name a folder.
  static std::string FileFor(const std::string& path, const std::string& name);

  /// Creates or replaces FileFor(path, name) with the enumeration `name` whose members are the text
  /// forms of `data`, in order, with every ' ' removed; members that end up empty are left out and take
  /// no number. Names are not checked: duplicates and non-identifiers are written as they are.
  /// Throws std::runtime_error naming the file when it cannot be created or written (a missing folder
  /// included); the file is closed in every case.
  template <EnumMembers T>
  static void WriteToEnum(const std::string& path, const std::string& name, const T& data) {
    std::vector<std::string> texts;
    for (auto&& element : data) texts.push_back(ToText(element));
    WriteTexts(path, name, texts);
  }

 private:
  static void WriteTexts(const std::string& path, const std::string& name,
                         const std::vector<std::string>& texts);
};

}  // namespace game
