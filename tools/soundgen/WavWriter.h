// Writes mono float samples as a 16-bit PCM WAV file.
#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

/// Writes `samples` (mono, -1..1, clipped beyond) as 16-bit PCM at `sampleRate`, rounding to the nearest
/// code. Throws std::runtime_error naming the file if it cannot be written.
void WriteWav16(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
