// Local storage through a few lines of JavaScript; bytes travel as Latin-1 strings, one character per byte.
#ifdef __EMSCRIPTEN__
#include "engine/storage/BrowserStore.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/storage/StorageError.h"

namespace {

// JavaScript, not C++: the formatter would split its operators.
// clang-format off
// 1 when local storage can be read, 0 otherwise. A full one still holds what was saved: its writes are
// refused one by one (Set says so), and the game plays on from what it reads.
EM_JS(int, inkderby_store_usable, (), {
  try {
    window.localStorage.getItem("inkderby:probe");
  } catch (e) {
    return 0;
  }
  try {
    var probe = "inkderby:probe";
    window.localStorage.setItem(probe, "1");
    window.localStorage.removeItem(probe);
  } catch (e) {
    if (e.name !== "QuotaExceededError" && e.code !== 22) return 0;
  }
  return 1;
});

// The stored bytes in a malloc'ed buffer (length in *size), or 0 when the key is absent.
EM_JS(unsigned char*, inkderby_store_get, (const char* name, int* size), {
  var value = window.localStorage.getItem(UTF8ToString(name));
  if (value === null) return 0;
  var bytes = _malloc(value.length + 1);
  for (var i = 0; i < value.length; ++i) HEAPU8[bytes + i] = value.charCodeAt(i);
  HEAP32[size >> 2] = value.length;
  return bytes;
});

// 1 once stored, 0 when the browser refused (the quota).
EM_JS(int, inkderby_store_set, (const char* name, const unsigned char* bytes, int size), {
  var value = "";
  for (var i = 0; i < size; i += 8192)
    value += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
  try {
    window.localStorage.setItem(UTF8ToString(name), value);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, inkderby_store_remove, (const char* name), {
  window.localStorage.removeItem(UTF8ToString(name));
});
// clang-format on

}  // namespace

namespace engine {

BrowserStore::BrowserStore(std::string prefix) : prefix_(std::move(prefix)) {
  if (!inkderby_store_usable()) throw StoreUnavailable("local storage: this page may not use it");
}

std::optional<std::string> BrowserStore::Get(std::string_view key) {
  int size = 0;
  unsigned char* bytes = inkderby_store_get(Name(key).c_str(), &size);
  if (!bytes) return std::nullopt;
  std::string value(reinterpret_cast<const char*>(bytes), std::size_t(size));
  std::free(bytes);
  return value;
}

void BrowserStore::Set(std::string_view key, std::string_view value) {
  if (!inkderby_store_set(Name(key).c_str(), reinterpret_cast<const unsigned char*>(value.data()),
                          int(value.size())))
    throw StorageError("local storage: the browser refused to store " + Name(key));
}

void BrowserStore::Remove(std::string_view key) { inkderby_store_remove(Name(key).c_str()); }

bool BrowserStore::Has(std::string_view key) { return Get(key).has_value(); }

}  // namespace engine
#endif
