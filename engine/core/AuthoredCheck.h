// Range rules on authored fields, reported with the file and JSON path of the offending value.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

/// Call from Describe right after visiting the fields a rule covers. When `ok` is true nothing happens and true is
/// returned. Otherwise a file reader throws an AssetError at the first of `fields` that the file holds, with the
/// message "<field> <rule>"; any other visitor (an inspector editing live values) gets false, and the caller
/// puts the previous value back.
inline bool CheckAuthored(FieldVisitor& v, bool ok, std::initializer_list<std::string_view> fields,
                          std::string_view rule) {
  if (ok) return true;
  std::string first = fields.size() ? std::string(*fields.begin()) : std::string("value");
  return v.Reject(fields, first + " " + std::string(rule));
}

/// Visits `name` and applies a rule to its value at once: `ok(value)` false makes a file reader throw as
/// CheckAuthored says, and puts the previous value back under any other visitor.
template <class T, class Rule>
void RuledField(FieldVisitor& v, std::string_view name, T& value, Rule ok, std::string_view rule) {
  T before = value;
  v.Field(name, value);
  if (!CheckAuthored(v, ok(value), {name}, rule)) value = before;
}

}  // namespace engine
