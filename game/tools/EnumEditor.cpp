// Loading and saving the enumeration asset.
#include "game/tools/EnumEditor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game/tools/EnumCreator.h"

namespace game {
namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

[[noreturn]] void Fail(const std::string& source, const Pointer& where, const std::string& problem) {
  std::string at = where.empty() ? "top level" : where.to_string();
  throw std::runtime_error(source + ": " + at + ": " + problem);
}

void Expect(const std::string& source, const json& value, const Pointer& where, json::value_t type,
            const char* expected) {
  if (value.type() != type) {
    Fail(source, where, std::string("expected ") + expected + ", found " + value.type_name());
  }
}

std::string ReadString(const std::string& source, const json& value, const Pointer& where) {
  Expect(source, value, where, json::value_t::string, "a string");
  return value.get<std::string>();
}

// Unknown fields are refused rather than ignored: a misspelt "Enums" would otherwise write nothing, silently.
void RefuseUnknown(const std::string& source, const json& object, const Pointer& where,
                   std::initializer_list<std::string_view> known) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) Fail(source, where / key, "unknown field");
  }
}

EnumConfig ReadConfig(const std::string& source, const json& entry, const Pointer& where) {
  Expect(source, entry, where, json::value_t::object, "an object");
  RefuseUnknown(source, entry, where, {"Name", "Enum"});
  EnumConfig config;
  auto name = entry.find("Name");
  if (name == entry.end()) Fail(source, where, "missing field \"Name\"");
  config.Name = ReadString(source, *name, where / "Name");
  // The name becomes a file name; an empty one would write a file called only ".cs".
  if (config.Name.empty()) Fail(source, where / "Name", "must not be empty");
  if (auto members = entry.find("Enum"); members != entry.end()) {
    Expect(source, *members, where / "Enum", json::value_t::array, "an array");
    for (std::size_t i = 0; i < members->size(); ++i) {
      config.Enum.push_back(ReadString(source, (*members)[i], where / "Enum" / i));
    }
  }
  return config;
}

}  // namespace

EnumEditor EnumEditor::FromJson(const json& asset, const std::string& source) {
  const Pointer top;
  Expect(source, asset, top, json::value_t::object, "an object");
  RefuseUnknown(source, asset, top, {"FilePath", "Enums"});
  EnumEditor editor;
  if (auto path = asset.find("FilePath"); path != asset.end()) {
    editor.FilePath = ReadString(source, *path, top / "FilePath");
  }
  if (auto enums = asset.find("Enums"); enums != asset.end()) {
    Expect(source, *enums, top / "Enums", json::value_t::array, "an array");
    for (std::size_t i = 0; i < enums->size(); ++i) {
      editor.Enums.push_back(ReadConfig(source, (*enums)[i], top / "Enums" / i));
    }
  }
  return editor;
}

EnumEditor EnumEditor::Load(const std::filesystem::path& file) {
  const std::string source = file.string();
  // A folder opens as a stream on Linux and reads as empty, which would pass for bad JSON.
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    throw std::runtime_error(source + ": is a folder, not a file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(source + ": cannot read the file: " + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error(source + ": cannot read the file: " + std::strerror(errno));
  json asset;
  try {
    asset = json::parse(text.str());
  } catch (const json::exception& e) {  // a syntax error, or a number such as 1e999
    // The library's message starts with its own error id; the position and the reason are what help.
    std::string message = e.what();
    if (auto end = message.find("] "); message.starts_with("[json.exception.") && end != std::string::npos) {
      message = message.substr(end + 2);
    }
    throw std::runtime_error(source + ": invalid JSON: " + message);
  }
  return FromJson(asset, source);
}

void EnumEditor::Save() const {
  for (const EnumConfig& config : Enums) EnumCreator::WriteToEnum(FilePath, config.Name, config.Enum);
}

void EnumEditor::Path(std::string_view folder) {
  FilePath = std::string(folder);
  if (!FilePath.empty() && FilePath.back() != '/') FilePath += '/';
}

}  // namespace game
