#include "engine/render/UiRenderBridge.h"

#include <algorithm>
#include <exception>

#include "engine/render/Font.h"

namespace engine {
namespace {

// DejaVu Sans's vertical metrics as fractions of the pixel height, for placing text when no font is at hand.
constexpr float AssumedAscent = 0.928f;
constexpr float AssumedDescent = 0.236f;
constexpr float AssumedLineHeight = 1.164f;

UiText::Align ToAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
      return UiText::Align::Left;
    case TextAlignment::Right:
      return UiText::Align::Right;
    case TextAlignment::Center:
      break;
  }
  return UiText::Align::Center;
}

}  // namespace

TextureId UiRenderBridge::Picture(const std::string& assetPath) {
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  TextureId id = 0;
  if (loader_) {
    try {
      id = loader_(assetPath);
    } catch (const std::exception& e) {
      // Cached as 0 all the same: the UI keeps drawing (as plain tint) and the file is not retried each
      // frame.
      warnings_.push_back(std::string(e.what()) + "; the picture is drawn as a plain colour");
    }
  }
  textures_.emplace(assetPath, id);
  return id;
}

UiText UiRenderBridge::ToText(const UiDrawItem& item) const {
  UiText t;
  t.text = item.text;
  t.pixelHeight = item.fontPixels;
  t.color = item.color;
  t.align = ToAlign(item.alignment);

  float ascent = 0, height = 0;
  if (font_) {
    TextMetrics m = font_->Measure(item.text, item.fontPixels);
    ascent = m.ascent;
    height = m.height;
  } else {
    auto lines = static_cast<float>(std::count(item.text.begin(), item.text.end(), '\n'));
    ascent = AssumedAscent * item.fontPixels;
    height = (AssumedAscent + AssumedDescent + lines * AssumedLineHeight) * item.fontPixels;
  }
  // Texts do not turn with their box: the block is placed about the box's turned centre, which keeps a
  // label on a spinning button where the button is.
  const ScreenRect& r = item.rect;
  Vec2 centre = r.Center();
  float halfWidth = r.w * 0.5f;
  t.x = t.align == UiText::Align::Left    ? centre.x - halfWidth
        : t.align == UiText::Align::Right ? centre.x + halfWidth
                                          : centre.x;
  t.y = centre.y + height * 0.5f - ascent;
  return t;
}

void UiRenderBridge::Append(const std::vector<UiDrawItem>& items, std::vector<UiElement>& out) {
  for (const UiDrawItem& item : items) {
    if (item.kind == UiDrawItem::Kind::Text) {
      if (item.text.empty() || item.fontPixels <= 0) continue;
      out.emplace_back(ToText(item));
      continue;
    }
    const ScreenRect& r = item.rect;
    UiQuad q;
    q.x = r.x;
    q.y = r.y;
    q.w = r.w;
    q.h = r.h;
    q.rotationDeg = r.rotationDeg;
    q.pivot = r.pivot;
    q.color = item.color;
    q.texture = item.picture.empty() ? 0 : Picture(item.picture);
    out.emplace_back(q);
  }
}

}  // namespace engine
