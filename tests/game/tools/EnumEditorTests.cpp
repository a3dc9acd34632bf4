// The enumeration asset: reading it, refusing broken ones with the place of the fault, saving every entry.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/tools/EnumEditor.h"
#include "tests/support/ScratchDir.h"

using game::EnumEditor;

namespace {

TEST(EnumEditor, LoadsAnAssetAndSavesEveryEntry) {
  ScratchDir folder;
  auto asset = folder.Path() / "enums.json";
  // The folder is made up front because the generated files go into it and WriteToEnum throws on a
  // missing one.
  std::filesystem::create_directory(folder.Path() / "Generated");
  // In nlohmann's brace syntax a list becomes an object when all its elements are pairs that start
  // with a string. {"S", "M"} holds plain strings, so it stays an array.
  nlohmann::json text = {
      {"FilePath", (folder.Path() / "Generated").string() + "/"},
      {"Enums",
       {{{"Name", "Fruit"}, {"Enum", {"Red Apple", "", "Pear"}}},
        {{"Name", "Empty"}},
        {{"Name", "Size"}, {"Enum", {"S", "M"}}}}},
  };
  std::ofstream(asset) << text.dump(2);

  EnumEditor editor = EnumEditor::Load(asset);
  ASSERT_EQ(editor.Enums.size(), 3u);
  // Loading keeps the entries exactly as authored, blanks and empty ones included; they are
  // cleaned up when the file is generated.
  EXPECT_EQ(editor.Enums[0].Enum, (std::vector<std::string>{"Red Apple", "", "Pear"}));
  // A left-out Enum list means no entries, whereas a left-out Name is an error.
  EXPECT_TRUE(editor.Enums[1].Enum.empty());
  editor.Save();
  auto out = folder.Path() / "Generated";
  EXPECT_EQ(ReadFile(out / "Fruit.cs"), "public enum Fruit \n{\n\tRedApple = 0,\n\tPear = 1,\n\n}\n");
  EXPECT_EQ(ReadFile(out / "Empty.cs"), "public enum Empty \n{\n\n}\n");
  EXPECT_EQ(ReadFile(out / "Size.cs"), "public enum Size \n{\n\tS = 0,\n\tM = 1,\n\n}\n");
}

TEST(EnumEditor, DefaultsAndChoosingTheFolder) {
  EnumEditor fresh = EnumEditor::FromJson(nlohmann::json::object(), "new.json");
  EXPECT_EQ(fresh.FilePath, "Assets/");
  EXPECT_EQ(EnumEditor::Assets, "Assets/");
  EXPECT_TRUE(fresh.Enums.empty());
  // Path adds the separator when it is absent and leaves "/abs/" alone. File names are formed by
  // plain joining, so "out/gen" without it would yield out/genFruit.cs.
  fresh.Path("out/gen");
  EXPECT_EQ(fresh.FilePath, "out/gen/");
  fresh.Path("/abs/");
  EXPECT_EQ(fresh.FilePath, "/abs/");
}

TEST(EnumEditor, BrokenAssetsNameTheFileAndTheJsonPath) {
  ScratchDir folder;
  auto asset = folder.Path() / "enums.json";
  const std::string file = asset.string();
  struct Case {
    std::string text;
    std::string message;  // after "FILE: "
  };
  // The places are JSON pointers: indexes count from 0, and a '/' inside a key is written "~1", so
  // "a/b" becomes a~1b. An explicit null is refused as a wrong type and not taken as a missing
  // field.
  const std::vector<Case> cases = {
      {R"([])", "top level: expected an object, found array"},
      {R"({"FilePath": 3})", "/FilePath: expected a string, found number"},
      {R"({"FilePath": null})", "/FilePath: expected a string, found null"},
      {R"({"Enums": {"Name": "Fruit"}})", "/Enums: expected an array, found object"},
      {R"({"Enums": [{"Name": "A"}, "B"]})", "/Enums/1: expected an object, found string"},
      {R"({"Enums": [{"Name": "A"}, {"Name": "B", "Enum": ["x", 7]}]})",
       "/Enums/1/Enum/1: expected a string, found number"},
      {R"({"Enums": [{"Name": "A", "Enum": "x"}]})", "/Enums/0/Enum: expected an array, found string"},
      {R"({"Enums": [{"Enum": ["x"]}]})", "/Enums/0: missing field \"Name\""},
      {R"({"Enums": [{"Name": ""}]})", "/Enums/0/Name: must not be empty"},
      {R"({"Enums": [{"Name": true}]})", "/Enums/0/Name: expected a string, found boolean"},
      {R"({"Enum": []})", "/Enum: unknown field"},
      {R"({"Enums": [{"Name": "A", "Nmae": "B"}]})", "/Enums/0/Nmae: unknown field"},
      {R"({"Enums": [{"Name": "A", "a/b": 1}]})", "/Enums/0/a~1b: unknown field"},
  };
  for (const auto& c : cases) {
    // The same asset is rewritten for each case, and the stream is closed again before Load reads
    // it.
    std::ofstream(asset, std::ios::trunc) << c.text;
    try {
      EnumEditor::Load(asset);
      ADD_FAILURE() << c.text << ": loaded without an error";
    } catch (const std::runtime_error& e) {
      // The whole message is compared, so any change of wording shows up here. For {"FilePath": 3}
      // it is the asset's path, then ": /FilePath: expected a string, found number".
      EXPECT_EQ(std::string(e.what()), file + ": " + c.message) << c.text;
    }
  }
}

TEST(EnumEditor, UnreadableOrInvalidJsonNamesTheFile) {
  ScratchDir folder;
  auto broken = folder.Path() / "broken.json";
  std::ofstream(broken) << "{\n  \"FilePath\": \"Assets/\",\n  \"Enums\": [\n}";
  struct Case {
    std::filesystem::path file;
    // Just the beginning is compared, because the JSON parser appends its own explanation after
    // the position.
    std::string starts;
  };
  const std::vector<Case> cases = {
      {broken, broken.string() + ": invalid JSON: parse error at line 4, column 1"},
      {folder.Path() / "missing.json", (folder.Path() / "missing.json").string() + ": cannot read the file"},
      {folder.Path(), folder.Path().string() + ": is a folder, not a file"},
  };
  for (const auto& c : cases) {
    try {
      EnumEditor::Load(c.file);
      // Reaching this line means Load returned normally, which a bare try block would let pass
      // unnoticed.
      ADD_FAILURE() << c.file << ": loaded without an error";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.starts)) << e.what();
    }
  }
}

}  // namespace
