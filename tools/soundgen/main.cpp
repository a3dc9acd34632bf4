// inkderby-soundgen: writes the game's sounds, music.wav (looping) and start_jingle.wav, into a folder.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "Compositions.h"
#include "WavWriter.h"

namespace {

int Usage(std::FILE* to, int code) {
  std::fprintf(to,
               "usage: inkderby-soundgen [--out DIR]\n"
               "Synthesises music.wav and start_jingle.wav (48 kHz, mono, 16-bit) into DIR (default: .).\n"
               "The output is the same, byte for byte, on every run.\n");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(stdout, 0);
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "inkderby-soundgen: unknown or incomplete option \"%s\"\n", arg.c_str());
      return Usage(stderr, 2);
    }
  }
  try {
    if (!std::filesystem::is_directory(out)) {
      std::fprintf(stderr, "inkderby-soundgen: --out %s: not a directory\n", out.string().c_str());
      return 2;
    }
    struct Output {
      const char* name;
      soundgen::Track track;
    } outputs[] = {{"music.wav", soundgen::ComposeMusic()}, {"start_jingle.wav", soundgen::ComposeJingle()}};
    for (const Output& o : outputs) {
      std::filesystem::path path = out / o.name;
      soundgen::WriteWav16(path, o.track.Samples(), o.track.SampleRate());
      std::printf("%s: %.3f s\n", path.string().c_str(),
                  static_cast<double>(o.track.Samples().size()) / o.track.SampleRate());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inkderby-soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
