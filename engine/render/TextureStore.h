// The renderer's pictures: RGBA textures made from files or pixels, handed out by id (inside engine/render:
// GL).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderList.h"

namespace engine {

struct Texture {
  GLuint name = 0;
  int width = 0, height = 0;
};

/// See Renderer's LoadTexture, CreateTexture, DestroyTexture and TextureSize, which answer through this.
struct TextureStore {
  std::unordered_map<TextureId, Texture> textures;
  TextureId nextTexture = 1;

  TextureId Load(const std::string& path);
  TextureId Create(int width, int height, const std::vector<std::uint8_t>& rgba);
  void Destroy(TextureId id);
  PixelSize Size(TextureId id) const;
  /// The texture of `id`, or null for 0 and unknown ids.
  const Texture* Find(TextureId id) const;
  void Release();
};

}  // namespace engine
