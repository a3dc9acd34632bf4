// The generated enumeration file, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <list>

#include "game/tools/EnumCreator.h"
#include "tests/support/ScratchDir.h"

using game::EnumCreator;

namespace {

// Each test gets a fresh fixture object and with it its own folder_, so files left by one test
// cannot affect another.
class EnumCreatorFile : public ::testing::Test {
 protected:
  // The folder with its trailing separator, as WriteToEnum expects.
  std::string Folder() const { return folder_.Path().string() + "/"; }
  // Taking the data by const reference keeps a C array an array, with its length, instead of
  // letting it decay to a pointer; the Literals case depends on that.
  template <class T>
  std::string Write(const std::string& name, const T& data) {
    // The text is read back from disk, so the comparisons cover what was really written, including
    // the blank after the enumeration's name.
    EnumCreator::WriteToEnum(Folder(), name, data);
    return ReadFile(Folder() + name + ".cs");
  }
  ScratchDir folder_;
};

TEST_F(EnumCreatorFile, FruitExample) {
  // The empty entry is skipped before numbering, so Pear gets 1 and not its list index 2.
  std::vector<std::string> fruit = {"Red Apple", "", "Pear"};
  EXPECT_EQ(Write("Fruit", fruit),
            "public enum Fruit \n"
            "{\n"
            "\tRedApple = 0,\n"
            "\tPear = 1,\n"
            "\n"
            "}\n");
}

TEST_F(EnumCreatorFile, MemberEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> members;
    std::string body;  // the lines between "{" and the closing blank line
  };
  const std::vector<Case> cases = {
      {"empty list", {}, ""},
      {"blanks inside and around", {"  Big  Red Apple "}, "\tBigRedApple = 0,\n"},
      {"blank-only entries take no number", {"   ", "A", " ", "", "B"}, "\tA = 0,\n\tB = 1,\n"},
      {"tabs and other whitespace stay",
       {"\tTab", "New\nLine", "No\u00a0Break"},
       "\t\tTab = 0,\n\tNew\nLine = 1,\n\tNo\u00a0Break = 2,\n"},
      {"duplicates and non-identifiers unchanged",
       {"A", "A", "1st", "x-y", "é"},
       "\tA = 0,\n\tA = 1,\n\t1st = 2,\n\tx-y = 3,\n\té = 4,\n"},
  };
  for (const auto& c : cases) {
    // All cases write the same Cases.cs, so each must replace the previous text. An empty body
    // still leaves the blank line before the closing brace.
    EXPECT_EQ(Write("Cases", c.members), "public enum Cases \n{\n" + c.body + "\n}\n") << c.what;
  }
}

TEST_F(EnumCreatorFile, OverwritesAnExistingFileEntirely) {
  // The 500 characters are far longer than the 34 of the new text, so a write that did not
  // truncate would leave '#' behind. The temporary stream closes at the end of this statement,
  // before Write opens the file.
  std::ofstream(Folder() + "Level.cs") << std::string(500, '#');
  EXPECT_EQ(Write("Level", std::vector<std::string>{"One"}), "public enum Level \n{\n\tOne = 0,\n\n}\n");
}

TEST_F(EnumCreatorFile, TakesAnyCollectionWithATextForm) {
  EXPECT_EQ(Write("Ints", std::array<int, 3>{3, -1, 40}),
            "public enum Ints \n{\n\t3 = 0,\n\t-1 = 1,\n\t40 = 2,\n\n}\n");
  EXPECT_EQ(Write("Floats", std::list<double>{1.5, 0.1}),
            "public enum Floats \n{\n\t1.5 = 0,\n\t0.1 = 1,\n\n}\n");
  // A string counts as a collection of characters: the blank is dropped like a blank entry, and b
  // gets 1.
  EXPECT_EQ(Write("Chars", std::string("a b")), "public enum Chars \n{\n\ta = 0,\n\tb = 1,\n\n}\n");
  // A null pointer is treated as an empty entry: it takes no number, so South is 1.
  const char* literals[] = {"North West", nullptr, "South"};
  EXPECT_EQ(Write("Literals", literals), "public enum Literals \n{\n\tNorthWest = 0,\n\tSouth = 1,\n\n}\n");
}

TEST_F(EnumCreatorFile, PathIsAPlainPrefix) {
  // No separator is added: a path without one makes part of the file name.
  EnumCreator::WriteToEnum(Folder() + "Gen", "Fruit", std::vector<std::string>{"Pear"});
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "GenFruit.cs"));
  EXPECT_EQ(EnumCreator::FileFor("Assets/", "Fruit"), "Assets/Fruit.cs");
}

TEST_F(EnumCreatorFile, UnwritableTargetsThrowNamingTheFile) {
  std::ofstream(Folder() + "plain-file") << "x";
  // A directory that already has the output file's name makes opening that file for writing fail.
  std::filesystem::create_directory(folder_.Path() / "Taken.cs");
  struct Case {
    const char* what;
    std::string path;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"missing folder", Folder() + "no-such-folder/", "Fruit"},
      {"a file in place of the folder", Folder() + "plain-file/", "Fruit"},
      {"a folder in place of the file", Folder(), "Taken"},
  };
  for (const auto& c : cases) {
    try {
      EnumCreator::WriteToEnum(c.path, c.name, std::vector<std::string>{"A"});
      ADD_FAILURE() << c.what << ": wrote without an error";
    } catch (const std::runtime_error& e) {
      // The message must hold the full joined path, such as the scratch folder followed by
      // no-such-folder/Fruit.cs.
      EXPECT_NE(std::string(e.what()).find(c.path + c.name + ".cs"), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "no-such-folder"))
      << "a missing folder is not created";
}

}  // namespace
