// inkderby-enumgen: writes enumeration source files, from an asset or from names on the command line.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/tools/EnumCreator.h"
#include "game/tools/EnumEditor.h"

namespace {

// 1: a file could not be written; 2: the options, the asset or the target folder are wrong.
constexpr int WriteFailed = 1;
constexpr int BadInput = 2;

// Marks what the caller must mend. Main catches it ahead of std::exception, which it derives from,
// so it ends in BadInput and not in WriteFailed.
struct BadInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Refuses a target folder that is not there before anything is written, so a typo in --folder or
// --out-dir is reported as such and leaves no half-written set behind.
void RequireFolder(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code ignored;
  // A bare file name has an empty parent, meaning the current folder, and passes. With the
  // error_code overload a failed lookup counts as no folder instead of throwing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
    throw BadInputError(file + ": the folder '" + folder.string() + "' does not exist");
  }
}

void Report(const std::string& file) { std::cout << "wrote " << file << '\n'; }

}  // namespace

// Parses the options, then either writes one enumeration from the names given or loads an asset
// and saves its whole set. Both forms check their target folders before writing and report a file
// only once the write has returned.
int main(int argc, char** argv) {
  CLI::App app{"Writes enumeration source files (" + std::string(game::EnumCreator::extension) +
               ") from the lists of an asset or from names given after --."};
  app.name("inkderby-enumgen");
  app.footer(
      "Forms:\n"
      "  inkderby-enumgen ASSET.json [--out-dir DIR]\n"
      "  inkderby-enumgen --name NAME --folder DIR -- MEMBER...\n"
      "Blanks are removed from member names; members left empty are skipped.\n"
      "Exit status: 0 written, 1 a file could not be written, 2 bad options, asset or folder.\n");
  std::vector<std::string> positionals;
  std::optional<std::string> outDir, name, folder;
  app.add_option("asset-or-members", positionals,
                 "The asset (JSON: FilePath, Enums of Name and Enum), or with --name the member names");
  auto* outDirOption =
      app.add_option("--out-dir", outDir, "Write an asset's files here instead of its FilePath");
  auto* nameOption = app.add_option("--name", name, "Name of a single enumeration (also its file name)");
  auto* folderOption = app.add_option("--folder", folder, "Folder for --name's file");
  // Needed both ways, so --name or --folder alone is a parse error and the code below may
  // dereference folder whenever name is set.
  nameOption->needs(folderOption);
  folderOption->needs(nameOption);
  outDirOption->excludes(nameOption);

  try {
    // CallForHelp is itself a ParseError, so it has to be caught first; otherwise --help would be
    // reported as bad input.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "inkderby-enumgen: " << e.what() << "\n(see --help)\n";
    return BadInput;
  }

  try {
    if (name) {
      if (name->empty()) throw BadInputError("--name: must not be empty");
      game::EnumEditor target;
      target.Path(*folder);
      // Built from the same FilePath and name that WriteToEnum gets, so the folder checked and the
      // file reported belong to that write.
      std::string file = game::EnumCreator::FileFor(target.FilePath, *name);
      RequireFolder(file);
      game::EnumCreator::WriteToEnum(target.FilePath, *name, positionals);
      Report(file);
      return 0;
    }
    if (positionals.size() != 1) {
      throw BadInputError(positionals.empty() ? "give an asset file, or --name and --folder"
                                              : "give exactly one asset file (member names need --name)");
    }
    game::EnumEditor editor;
    try {
      // A load failure is rethrown as BadInputError so that a bad asset exits with 2; the outer
      // handler would give a plain runtime_error 1.
      editor = game::EnumEditor::Load(positionals[0]);
    } catch (const std::runtime_error& e) {
      throw BadInputError(e.what());
    }
    // Must come before the loop and Save, which both work from FilePath.
    if (outDir) editor.Path(*outDir);
    for (const auto& config : editor.Enums) {
      RequireFolder(game::EnumCreator::FileFor(editor.FilePath, config.Name));
    }
    editor.Save();
    // A throw from Save skips this loop, so a failed run claims no written files.
    for (const auto& config : editor.Enums) Report(game::EnumCreator::FileFor(editor.FilePath, config.Name));
    return 0;
  } catch (const BadInputError& e) {
    std::cerr << "inkderby-enumgen: " << e.what() << '\n';
    return BadInput;
  } catch (const std::exception& e) {
    std::cerr << "inkderby-enumgen: " << e.what() << '\n';
    return WriteFailed;
  }
}
