// inkderby-soundgen: writes the game's sounds, music.wav (looping), start_jingle.wav and the effects, into a
// folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "../GeneratorCommandLine.h"
#include "Compositions.h"
#include "Effects.h"
#include "WavWriter.h"

// Composes every sound in memory first, then writes each as a WAV file and prints its length. An
// exception while composing therefore leaves no file written, while one during writing keeps the
// files already finished and returns 1.
int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  constexpr const char* About =
      "Synthesises music.wav and start_jingle.wav (48 kHz, mono, 16-bit) and the effects (16 kHz, mono, "
      "16-bit)\n"
      "into a folder.";
  if (auto exit = tools::ParseGeneratorCommandLine("inkderby-soundgen", About, argc, argv, out)) return *exit;
  try {
    std::vector<soundgen::Sound> outputs = {{"music.wav", soundgen::ComposeMusic()},
                                            {"start_jingle.wav", soundgen::ComposeJingle()}};
    // The temporary vector lives until the loop ends, so its sounds can be moved out instead of
    // copying their sample buffers.
    for (soundgen::Sound& e : soundgen::ComposeEffects()) outputs.push_back(std::move(e));
    for (const soundgen::Sound& o : outputs) {
      std::filesystem::path path = out / o.file;
      soundgen::WriteWav16(path, o.track.Samples(), o.track.SampleRate());
      // The cast keeps the fraction: 72000 samples at 48000 Hz print as 1.500 s, not 1.
      std::printf("%s: %.3f s\n", path.string().c_str(),
                  static_cast<double>(o.track.Samples().size()) / o.track.SampleRate());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkderby-soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
