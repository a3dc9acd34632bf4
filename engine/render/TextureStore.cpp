/*
 * Keeps GL textures behind ids that start at 1, so 0 can mean no picture. Load decodes a file and
 * passes its pixels to Create, which checks and uploads them and records the texture under the
 * next id. Size and Destroy accept ids that are not in the map. Ids are not reused after Destroy,
 * so an old id cannot come to name a newer picture. Calls that touch GL need a current context.
 */
#include "engine/render/TextureStore.h"

#include <stb_image.h>

#include <stdexcept>

namespace engine {

TextureId TextureStore::Load(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the
  // file's own count.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    throw std::runtime_error("Renderer: cannot load texture '" + path +
                             "': " + (reason ? reason : "unknown error"));
  }
  // Copied so that stb_image's buffer is already freed when Create runs, which can throw.
  std::vector<std::uint8_t> rgba(pixels,
                                 pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return Create(w, h, rgba);
}

TextureId TextureStore::Create(int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Signs are tested first, so a negative size never reaches the cast to size_t. A 2x2 picture
  // must bring exactly 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    throw std::runtime_error("Renderer: CreateTexture got " + std::to_string(rgba.size()) + " bytes for " +
                             std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
  }
  Texture t{0, width, height};
  glGenTextures(1, &t.name);
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The minifying filter below reads mipmaps; without them the texture would be incomplete and
  // sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TextureId id = nextTexture++;
  textures.emplace(id, t);
  return id;
}

void TextureStore::Destroy(TextureId id) {
  auto it = textures.find(id);
  if (it == textures.end()) return;
  glDeleteTextures(1, &it->second.name);
  textures.erase(it);
}

PixelSize TextureStore::Size(TextureId id) const {
  const Texture* t = Find(id);
  return t ? PixelSize{t->width, t->height} : PixelSize{};
}

const Texture* TextureStore::Find(TextureId id) const {
  if (id == 0) return nullptr;
  auto it = textures.find(id);
  return it == textures.end() ? nullptr : &it->second;
}

// Deletes the GL names but leaves the map filled, so it belongs at the end of the store's use.
void TextureStore::Release() {
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
}

}  // namespace engine
