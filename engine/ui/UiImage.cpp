/*
 * Hands the image's authored fields to a visitor by key.
 */
#include "engine/ui/UiImage.h"

namespace engine {

void UiImage::Describe(FieldVisitor& v) {
  v.Field("picture", picture);
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
