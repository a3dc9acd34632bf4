#include "game/core/StoredText.h"

#include "engine/storage/KeyValueStore.h"

namespace game {

std::optional<nlohmann::json> ParseStoredObject(std::string_view text, std::string* why,
                                                std::size_t maxBytes) {
  auto fail = [&](std::string reason) -> std::optional<nlohmann::json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > maxBytes) return fail("the text is " + std::to_string(text.size()) + " bytes long");
  if (text.find('\0') != std::string_view::npos) return fail("bytes after the JSON value (a NUL byte)");
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("not a JSON object");
  return j;
}

std::string KeepUnreadable(engine::KeyValueStore& store, std::string_view base, const std::string& text) {
  // Numbered rather than replaced: a second bad text must not cost the first. The same text met again (a
  // restart before a good record was stored) is kept once.
  for (int n = 1;; ++n) {
    std::string key = std::string(base) + (n == 1 ? "" : "." + std::to_string(n));
    std::optional<std::string> held = store.Get(key);
    if (held == text) return key;
    if (!held) {
      store.Set(key, text);
      return key;
    }
  }
}

}  // namespace game
