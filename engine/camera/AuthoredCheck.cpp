// The core's JSON reader checks the types of values but has no hook for range rules, and keeps the file
// name and path to itself. Asking it to read the offending member as a text makes it raise its own
// "expected a string" error, which carries exactly that location; we keep the location and give our message.
// A present numeric member always fails that read, so the probe cannot change a value.
#include "engine/camera/AuthoredCheck.h"

#include <string>

#include "engine/core/AssetError.h"
#include "engine/core/JsonFields.h"

namespace engine {

bool CheckAuthored(FieldVisitor& v, bool ok, std::initializer_list<std::string_view> fields,
                   std::string_view rule) {
  if (ok) return true;
  auto* reader = dynamic_cast<JsonFieldReader*>(&v);
  if (!reader) return false;
  for (std::string_view name : fields) {
    std::string probe;
    try {
      reader->Value(name, FieldPtr(&probe));
    } catch (const AssetError& e) {
      throw AssetError(e.file(), e.jsonPath(), std::string(name) + " " + std::string(rule));
    }
  }
  // None of the fields is in the JSON: the defaults of the others broke the rule, so name the first field.
  std::string first = fields.size() ? std::string(*fields.begin()) : std::string("value");
  throw AssetError("(component)", "/" + first, first + " " + std::string(rule));
}

}  // namespace engine
