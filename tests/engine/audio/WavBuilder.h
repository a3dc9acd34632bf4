// Builds small WAV files in memory for the loader tests, chunk by chunk, so broken files are easy to make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace engine::test {

class WavBuilder {
 public:
  WavBuilder& Raw(std::string_view text) {
    for (char c : text) bytes_.push_back(static_cast<std::byte>(c));
    return *this;
  }
  WavBuilder& U16(std::uint32_t v) { return Le(v, 2); }
  WavBuilder& U32(std::uint32_t v) { return Le(v, 4); }
  WavBuilder& Le(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  WavBuilder& F32(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return U32(u);
  }
  /// "RIFF" <size> "WAVE"; Bytes() fills in the size.
  WavBuilder& Header() { return Raw("RIFF").U32(0).Raw("WAVE"); }
  /// A plain 16-byte fmt chunk with a consistent block align and byte rate.
  WavBuilder& Fmt(int tag, int channels, int rate, int bits) {
    int align = channels * bits / 8;
    return Raw("fmt ").U32(16).U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  }
  /// A chunk header announcing `size` bytes; the body is appended separately.
  WavBuilder& Chunk(std::string_view id, std::uint32_t size) { return Raw(id).U32(size); }

  std::vector<std::byte> Bytes() const {
    std::vector<std::byte> out = bytes_;
    if (out.size() < 8) return out;
    std::uint32_t size = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::byte>((size >> (8 * i)) & 0xFF);
    return out;
  }
  void Save(const std::filesystem::path& path) const {
    auto b = Bytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

 private:
  std::vector<std::byte> bytes_;
};

}  // namespace engine::test
