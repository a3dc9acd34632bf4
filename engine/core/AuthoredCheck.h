// Range rules on authored fields, reported with the file and JSON path of the offending value.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

/// When a failed rule is reported: at once, or once the whole record
/// is read (FieldVisitor::RejectAfterRecord).
enum class CheckTime { AtOnce, AfterRecord };

/// Call from Describe right after visiting the fields a rule covers. When `ok` is true nothing happens and
/// true is returned. Otherwise a file reader throws an AssetError at the first of `fields` that the file
/// holds (where the first belongs when it holds none), with the message "<field> <rule>"; any other visitor
/// (an inspector editing live values) gets false, and the caller puts the previous value back.
inline bool CheckAuthored(FieldVisitor& v, bool ok, std::initializer_list<std::string_view> fields,
                          std::string_view rule, CheckTime when = CheckTime::AtOnce) {
  if (ok) return true;
  std::string first = fields.size() ? std::string(*fields.begin()) : std::string("value");
  std::string message = first + " " + std::string(rule);
  return when == CheckTime::AtOnce ? v.Reject(fields, message) : v.RejectAfterRecord(fields, message);
}

/// Visits `name` and applies a rule to its value at once: `ok(value)` false makes a file reader throw as
/// CheckAuthored says, and puts the previous value back under any other visitor.
template <class T, class Rule>
void RuledField(FieldVisitor& v, std::string_view name, T& value, Rule ok, std::string_view rule) {
  T before = value;
  v.Field(name, value);
  if (!CheckAuthored(v, ok(value), {name}, rule)) value = before;
}

/// A template the code instantiates without a check (a stroke, a sphere, a wheel): left out or null, the file
/// is refused with "<name> is required: <what>".
inline void RequiredTemplate(FieldVisitor& v, std::string_view name, TemplateRef& ref,
                             std::string_view what) {
  RuledField(
      v, name, ref, [](const TemplateRef& r) { return !r.path.empty(); },
      "is required: " + std::string(what));
}

}  // namespace engine
