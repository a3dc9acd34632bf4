// A structure-aware mutator for JSON inputs: byte flips rarely survive the parser, so the loaders behind it
// stay unexplored. This one parses the input, changes the tree the way a careless author or a broken tool
// would, and writes it back; input that is not JSON goes to libFuzzer's own byte mutation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

/// Strings worth planting: names the loaders look up (component types, template paths, references).
struct Vocabulary {
  std::vector<std::string> strings;
};

/// Mutates `data[0, size)` in place (at most `maxSize` bytes) and returns the new size. Mutates the JSON tree
/// when the input parses, else falls back to LLVMFuzzerMutate.
size_t MutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed, const Vocabulary& words);

/// The same for JSON lines: one line of the input is mutated as a tree (or, now and then,
/// duplicated or dropped).
size_t MutateJsonLines(uint8_t* data, size_t size, size_t maxSize, unsigned seed, const Vocabulary& words);

/// Mutates one JSON text as a tree; false when it is not JSON (or nested too deeply to walk safely).
bool MutateJsonText(std::string& text, std::mt19937& rng, const Vocabulary& words);

}  // namespace fuzz
