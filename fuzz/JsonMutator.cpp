/*
 * Edits JSON as a tree, with libFuzzer's byte mutation as the way out whenever that fails or the
 * result outgrows the buffer. MutateJsonText parses a text, runs one to three rounds of MutateNode
 * and dumps it again; each round lists all nodes with Collect and changes one picked at random.
 * MutateJson applies this to the whole input, MutateJsonLines to one line. The tree edits draw
 * from a generator seeded by the caller, so the same input and seed repeat them.
 */
#include "fuzz/JsonMutator.h"

#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

using nlohmann::json;

namespace {

// Walking the tree recurses; a byte-mutated input of thousands of brackets is left to byte mutation.
constexpr int MaxWalkDepth = 200;

// Scans the raw text, so the limit holds before anything recurses. Brackets inside strings don't
// count, and a backslash skips the next character so that an escaped quote doesn't end the string.
// 200 open brackets pass; the 201st is refused.
bool TooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MaxWalkDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The pointers lead into the tree itself and go stale once it is edited, which is why each round
// collects anew.
void Collect(json& node, std::vector<json*>& out) {
  out.push_back(&node);
  if (node.is_structured())
    for (auto& child : node) Collect(child, out);
}

// The list must not be empty: size() - 1 would wrap around. Collect always lists at least the
// root, and PlantedString checks the vocabulary first.
template <class T>
const T& Pick(const std::vector<T>& list, std::mt19937& rng) {
  return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)];
}

// Values at or just past the edges of the number types: 1e39 fits a double but not a float.
// INT32_MAX is widened before 1 is added, giving 2147483648 instead of an overflow. The default
// draws from -1000 to 999.
json ExtremeNumber(std::mt19937& rng) {
  switch (rng() % 14) {
    case 0:
      return 1e39;
    case 1:
      return -1e39;
    case 2:
      return -0.0;
    case 3:
      return 0;
    case 4:
      return std::numeric_limits<int64_t>::max();
    case 5:
      return std::numeric_limits<int64_t>::min();
    case 6:
      return std::numeric_limits<uint64_t>::max();
    case 7:
      return int64_t(INT32_MAX) + 1;
    case 8:
      return int64_t(INT32_MIN) - 1;
    case 9:
      return 1e308;
    case 10:
      return 1e-45;
    case 11:
      return -1;
    case 12:
      return 3.4028235e38;
    default:
      return int64_t(rng() % 2000) - 1000;
  }
}

std::string PlantedString(std::mt19937& rng, const Vocabulary& words) {
  static const std::vector<std::string> shapes = {
      "@", "@Body", "@Wheel 3#2", "@../Up", "@#1", "@a/b/c/d", "", "#", "@//", std::string(300, 'x')};
  // Two draws in three take a vocabulary word, the rest one of the shapes; with an empty
  // vocabulary it is always a shape.
  if (!words.strings.empty() && rng() % 3 != 0) return Pick(words.strings, rng);
  return Pick(shapes, rng);
}

json AnotherKind(const json& old, std::mt19937& rng, const Vocabulary& words) {
  for (;;) {
    json v;
    switch (rng() % 7) {
      case 0:
        v = nullptr;
        break;
      case 1:
        v = bool(rng() % 2);
        break;
      case 2:
        v = ExtremeNumber(rng);
        break;
      case 3:
        v = PlantedString(rng, words);
        break;
      case 4:
        v = json::array({ExtremeNumber(rng), ExtremeNumber(rng), ExtremeNumber(rng)});
        break;
      case 5:
        v = json::object();
        break;
      default:
        v = json::array();
        break;
    }
    // A value of the old type is redrawn three times in four. type() tells signed, unsigned and
    // float numbers apart, so a number may still replace a number.
    if (v.type() != old.type() || rng() % 4 == 0) return v;
  }
}

void MutateNode(json& root, std::mt19937& rng, const Vocabulary& words) {
  std::vector<json*> nodes;
  Collect(root, nodes);
  json& n = *Pick(nodes, rng);
  switch (rng() % 8) {
    case 0:  // another type in the same place
      n = AnotherKind(n, rng, words);
      break;
    case 1:  // drop a member or an element
      if (n.is_object() && !n.empty()) {
        auto it = n.begin();
        std::advance(it, long(rng() % n.size()));
        n.erase(it);
      } else if (n.is_array() && !n.empty()) {
        n.erase(rng() % n.size());
      } else {
        n = nullptr;
      }
      break;
    case 2:  // duplicate a member: another copy in an array, or a subtree from elsewhere under a known key
      if (n.is_array() && !n.empty()) {
        // The element is copied into a temporary before the array grows, since growing may move
        // the elements.
        n.push_back(json(n[rng() % n.size()]));
      } else if (n.is_object()) {
        json* from = Pick(nodes, rng);
        if (from->is_object() && !from->empty()) {
          auto it = from->begin();
          std::advance(it, long(rng() % from->size()));
          // Copied before the insertion because the source may be n itself or contain it. With the
          // suffix a member "speed" copied within its own object becomes "speed2"; without it the
          // key's present value is overwritten.
          json copy = *it;
          n[it.key() + (rng() % 2 ? "" : "2")] = std::move(copy);
        }
      }
      break;
    case 3:  // numbers to extremes
      if (n.is_number() || rng() % 2) n = ExtremeNumber(rng);
      break;
    case 4:  // strings to references, template paths, type names
      n = PlantedString(rng, words);
      break;
    case 5: {  // nest deeper: wrap, or plant a copy of a subtree inside itself
      json copy = n;
      if (n.is_object() && rng() % 2)
        n["children"] = json::array({std::move(copy)});
      else
        n = rng() % 2 ? json::array({std::move(copy)}) : json{{"children", json::array({std::move(copy)})}};
      break;
    }
    case 6:  // a small number change, where most range checks sit
      // Adds -2 to 2 in unsigned arithmetic, where passing the edge is defined: INT64_MAX plus 1
      // comes out as INT64_MIN.
      if (n.is_number_integer())
        n = int64_t(uint64_t(n.get<int64_t>()) + rng() % 5 - 2);  // wraps
      else if (n.is_number_float())
        n = n.get<double>() * (rng() % 2 ? -1.0 : 1e6);
      else if (n.is_array() && !n.empty())
        n.erase(n.size() - 1);
      break;
    default: {  // a subtree copied over another one
      // The source may lie inside n or around it, so it is copied in full before n is replaced.
      json copy = *Pick(nodes, rng);
      n = std::move(copy);
      break;
    }
  }
}

}  // namespace

// Leaves the text untouched when it returns false, so callers can still fall back on it.
bool MutateJsonText(std::string& text, std::mt19937& rng, const Vocabulary& words) {
  if (TooDeep(text)) return false;
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return false;
  int rounds = 1 + int(rng() % 3);
  for (int i = 0; i < rounds; ++i) MutateNode(j, rng, words);
  // Indent -1 writes everything on one line, which MutateJsonLines needs to keep one record per
  // line. Invalid UTF-8 is replaced instead of making dump throw.
  text = j.dump(-1, ' ', false, json::error_handler_t::replace);
  return true;
}

namespace {

size_t Store(const std::string& text, uint8_t* data, size_t maxSize) {
  size_t n = std::min(text.size(), maxSize);
  std::memcpy(data, text.data(), n);
  return n;
}

}  // namespace

// The tree edit works on a copy, so data still holds the original input if the fallback runs after
// an edit came out too long.
size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed, const Vocabulary& words) {
  std::mt19937 rng(seed);
  std::string text(reinterpret_cast<const char*>(data), size);
  // Now and then bytes even on JSON, so the parser's own edges stay in reach.
  if (rng() % 8 == 0 || !MutateJsonText(text, rng, words) || text.size() > maxSize)
    return LLVMFuzzerMutate(data, size, maxSize);
  return Store(text, data, maxSize);
}

size_t MutateJsonLines(uint8_t* data, size_t size, size_t maxSize, unsigned seed, const Vocabulary& words) {
  std::mt19937 rng(seed);
  std::vector<std::string> lines;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Running up to and including size() keeps the empty piece after a final newline: "a\n" gives
  // "a" and "", which join back to the same text. Empty input gives one empty line.
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.empty() || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  size_t i = rng() % lines.size();
  switch (rng() % 6) {
    case 0:
      lines.insert(lines.begin() + long(i), lines[i]);
      break;
    case 1:
      lines.erase(lines.begin() + long(i));
      break;
    // Four draws in six edit the line as a tree. A blank line doesn't parse, so picking one sends
    // the whole input to byte mutation.
    default:
      if (!MutateJsonText(lines[i], rng, words)) return LLVMFuzzerMutate(data, size, maxSize);
  }
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\n" : "") + lines[k];
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  return Store(out, data, maxSize);
}

}  // namespace fuzz
