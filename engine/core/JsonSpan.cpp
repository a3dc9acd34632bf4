/*
 * Finds the byte range of one value by walking the JSON text itself. FindJsonValue splits the
 * pointer into tokens, and a Scanner descends one token per object or array, stepping over the
 * members and elements before the match. Scanning ends with the found value, so text after it has
 * no effect on the result.
 */
#include "engine/core/JsonSpan.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Hand-written because the JSON library parses into values and reports no byte positions for them (its SAX
// interface gives a position only for errors); this scanner only walks the text and skips what it does not
// need, leaving the decoding of member names to the library.
namespace {

// Skip, String and Key expect the cursor on the first character of what they read, so Space must
// run before them.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  std::optional<TextSpan> Find(const std::vector<std::string>& tokens) {
    Space();
    return Value(tokens, 0);
  }

 private:
  // With {"a":[5,17]} and the tokens a and 1, it enters the object, then the array, steps over 5
  // and returns [8, 10).
  std::optional<TextSpan> Value(const std::vector<std::string>& tokens, size_t depth) {
    if (depth == tokens.size()) {
      size_t begin = i_;
      if (!Skip()) return std::nullopt;
      return TextSpan{begin, i_};
    }
    if (i_ >= s_.size()) return std::nullopt;
    if (s_[i_] == '{') {
      ++i_;
      Space();
      if (Peek('}')) return std::nullopt;
      for (;;) {
        std::optional<std::string> key = Key();
        if (!key) return std::nullopt;
        Space();
        if (!Take(':')) return std::nullopt;
        Space();
        if (*key == tokens[depth]) return Value(tokens, depth + 1);
        if (!Skip()) return std::nullopt;
        Space();
        if (!Take(',')) return std::nullopt;
        Space();
      }
    }
    if (s_[i_] == '[') {
      const std::string& token = tokens[depth];
      // At most nine digits, so stoul cannot go out of range; a member name finds nothing in an
      // array.
      if (token.empty() || token.size() > 9 || token.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      size_t index = std::stoul(token);
      ++i_;
      Space();
      for (size_t n = 0;; ++n) {
        if (Peek(']')) return std::nullopt;
        if (n == index) return Value(tokens, depth + 1);
        if (!Skip()) return std::nullopt;
        Space();
        if (!Take(',')) return std::nullopt;
        Space();
      }
    }
    return std::nullopt;
  }

  // Past one value of any kind.
  bool Skip() {
    if (i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i_;
      Space();
      if (Take(close)) return true;
      for (;;) {
        if (c == '{') {
          if (!String()) return false;
          Space();
          if (!Take(':')) return false;
          Space();
        }
        if (!Skip()) return false;
        Space();
        if (Take(close)) return true;
        if (!Take(',')) return false;
        Space();
      }
    }
    // A number or a literal: up to the next delimiter.
    size_t begin = i_;
    while (i_ < s_.size() && std::string_view(",}] \t\r\n").find(s_[i_]) == std::string_view::npos) ++i_;
    return i_ > begin;
  }

  // A backslash takes the next character with it, so an escaped quote does not end the string. A
  // backslash at the very end moves the cursor past the text, where Take fails.
  bool String() {
    if (!Take('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
    return Take('"');
  }

  std::optional<std::string> Key() {
    size_t begin = i_;
    if (!String()) return std::nullopt;
    // Decoding lets a name written with escapes match its plain token. With exceptions off, a bad
    // string yields a discarded value, which is_string turns down.
    nlohmann::json name = nlohmann::json::parse(s_.substr(begin, i_ - begin), nullptr, false);
    if (!name.is_string()) return std::nullopt;
    return name.get<std::string>();
  }

  void Space() {
    while (i_ < s_.size() && std::string_view(" \t\r\n").find(s_[i_]) != std::string_view::npos) ++i_;
  }
  bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++i_;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::optional<TextSpan> FindJsonValue(std::string_view text, std::string_view pointer) {
  std::vector<std::string> tokens;
  try {
    // The constructor undoes ~1 and ~0 and throws on a malformed pointer. Tokens come off the
    // back, so each goes in at the front.
    nlohmann::json::json_pointer p{std::string(pointer)};
    for (; !p.empty(); p.pop_back()) tokens.insert(tokens.begin(), p.back());
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return Scanner(text).Find(tokens);
}

}  // namespace engine
