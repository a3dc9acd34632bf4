// Turns the UI's draw list (rectangles, pictures by asset path, texts in boxes) into the renderer's screen
// quads and texts, loading each picture once.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Font;

/// Owned by the SceneRenderer (or a test). Keeps the picture cache for its whole life, so a texture is made
/// once per path, however often the UI shows it.
class UiRenderBridge {
 public:
  /// Makes a texture from a picture path relative to the assets folder; throws std::runtime_error naming the
  /// file when it cannot. The host passes one that resolves the path and calls Renderer::LoadTexture.
  using PictureLoader = std::function<TextureId(const std::string& assetPath)>;

  /// Without a loader every picture draws as its plain tint (headless tests, benchmarks).
  void SetPictureLoader(PictureLoader loader) { loader_ = std::move(loader); }
  /// The font texts are measured with, to centre them in their boxes; without one (headless), DejaVu Sans's
  /// proportions are assumed. Not owned; must outlive the bridge's use of it.
  void SetFont(Font* font) { font_ = font; }

  /// Appends the elements for `items` to `out`, in the same order.
  void Append(const std::vector<UiDrawItem>& items, std::vector<UiElement>& out);

  /// The texture of a picture path: loaded on first use, 0 when the file could not be loaded (the failure is
  /// reported once through warnings()).
  TextureId Picture(const std::string& assetPath);
  /// Number of distinct picture paths asked for so far.
  std::size_t CachedPictures() const { return textures_.size(); }

  /// Problems met while drawing (a picture that does not load), each once; the host prints and clears them.
  std::vector<std::string>& warnings() { return warnings_; }

 private:
  UiText ToText(const UiDrawItem& item) const;

  PictureLoader loader_;
  Font* font_ = nullptr;
  std::unordered_map<std::string, TextureId> textures_;
  std::vector<std::string> warnings_;
};

}  // namespace engine
