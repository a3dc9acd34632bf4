/*
 * Exposes the label's authored fields to a FieldVisitor, passing the alignment with its table of
 * names.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"

namespace engine {

void Text::Describe(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("color", color);
  v.Field("alignment", alignment, TextAlignmentNames);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
