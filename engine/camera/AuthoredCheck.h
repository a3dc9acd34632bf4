// Range checks on authored fields, reported with the file and JSON path of the offending value.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

/// Call from Describe right after visiting the fields a rule covers. When `ok` is true nothing happens and
/// true is returned. Otherwise, if `v` is a template or file reader, throws an AssetError located at the
/// first of `fields` that the JSON holds, with the message "<field> <rule>"; for any other visitor (an
/// inspector editing live values) returns false, and the caller puts the previous value back.
bool CheckAuthored(FieldVisitor& v, bool ok, std::initializer_list<std::string_view> fields,
                   std::string_view rule);

}  // namespace engine
