// The enumeration file's exact layout.
#include "game/tools/EnumCreator.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace game {
namespace {

// Why a file could not be created: a missing folder is the usual case and deserves to be named.
std::string WhyNotCreated(const std::string& file) {
  int error = errno;
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::error_code ignored;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
    return std::filesystem::exists(folder, ignored) ? "'" + folder.string() + "' is not a folder"
                                                    : "the folder '" + folder.string() + "' does not exist";
  }
  return std::strerror(error);
}

}  // namespace

std::string EnumCreator::FileFor(const std::string& path, const std::string& name) {
  return path + name + std::string(extension);
}

void EnumCreator::WriteTexts(const std::string& path, const std::string& name,
                             const std::vector<std::string>& texts) {
  const std::string file = FileFor(path, name);
  // Binary mode: every line ends in "\n" on every platform. The bytes of the names are written as given
  // (UTF-8 in practice) with no byte-order mark, which every compiler and editor reads.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out.is_open()) throw std::runtime_error(file + ": cannot create the file: " + WhyNotCreated(file));

  // The header and the closing literal carry a "\n" of their own besides the line terminator: the brace
  // on its own line after the header, and a blank line before the closing brace. Regenerating an existing
  // file must reproduce it byte for byte.
  out << "public enum " << name << " \n{" << '\n';
  int number = 0;
  for (std::string text : texts) {
    std::erase(text, ' ');  // blanks only: a tab or other whitespace stays in the name
    if (text.empty()) continue;
    out << '\t' << text << " = " << number << ',' << '\n';
    ++number;
  }
  out << "\n}" << '\n';
  out.close();
  if (out.fail()) throw std::runtime_error(file + ": cannot write the file: " + std::strerror(errno));
}

}  // namespace game
