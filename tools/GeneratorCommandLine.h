// The generators' command line, the same for each: --out DIR (default .), --help; a bad
// command line is exit 2.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace tools {

/// Parses the command line into `out`, which must be a folder. Returns the exit status when the run ends
/// here: 0 after --help, 2 with a message on stderr for anything it does not take; nullopt to go on.
inline std::optional<int> ParseGeneratorCommandLine(const std::string& name, const std::string& description,
                                                    int argc, char** argv, std::filesystem::path& out) {
  CLI::App cli{description + "\nThe output is the same, byte for byte, on every run."};
  cli.name(name);
  cli.add_option("--out", out, "Folder to write into (default: .)");
  cli.footer("Exit status: 0 written, 1 a file could not be written, 2 bad options or folder.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "%s: %s\n(see --help)\n", name.c_str(), e.what());
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(out, ec)) {
    std::fprintf(stderr, "%s: --out %s: not a directory\n", name.c_str(), out.string().c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace tools
