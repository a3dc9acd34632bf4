// What every record kept in the store shares: how its text is read, and where a text that cannot be read is
// kept so that starting over never loses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class KeyValueStore;
}

namespace game {

/// The stored text as one JSON object, or nothing and `why`: a text far larger than any record of ours,
/// one holding a NUL byte (the parser would stop there and miss what follows), not JSON, or not an object.
/// `maxBytes`: the longest text taken (the default is far above the progress record, about 150 bytes).
std::optional<nlohmann::json> ParseStoredObject(std::string_view text, std::string* why,
                                                std::size_t maxBytes = 64 * 1024);

/// Copies `text` under `base`, or, when that holds another text, under the first free `base`.2, .3, ...;
/// a text already kept under one of them is not kept again. Returns the key that holds it.
std::string KeepUnreadable(engine::KeyValueStore& store, std::string_view base, const std::string& text);

}  // namespace game
