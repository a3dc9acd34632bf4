// The inkderby-enumgen executable, run as a user would: outputs, messages and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/ScratchDir.h"

namespace {

// Runs the built tool through the shell and judges it by what it leaves behind. Enumgen quotes
// each argument with ShellQuoted, sends both output streams to files in the scratch folder and
// returns them with the exit code as an Outcome. The tests prepare folders and JSON there first,
// then compare the generated files byte for byte or look for a message in the captured text.
std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Outcome {
  // Stays -1 for a run that did not exit normally, which no expected code matches.
  int exitCode = -1;
  std::string out, err;
};

class EnumgenCommand : public ::testing::Test {
 protected:
  // Runs the tool in the scratch folder, so relative paths resolve there.
  Outcome Enumgen(const std::vector<std::string>& args) {
    std::string command = "cd " + ShellQuoted(dir().string()) + " && " + ShellQuoted(INKDERBY_ENUMGEN);
    for (const auto& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted((dir() / "stdout.txt").string()) + " 2>" +
               ShellQuoted((dir() / "stderr.txt").string());
    // Blocks until the command ends, so both output files are complete when they are read below.
    int status = std::system(command.c_str());
    Outcome run;
    // std::system returns a wait status, not the exit code itself, so the code has to be unpacked
    // with the wait macros.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(dir() / "stdout.txt");
    run.err = ReadFile(dir() / "stderr.txt");
    return run;
  }
  const std::filesystem::path& dir() const { return folder_.Path(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // tool starts.
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir() / name) << text; }

  // Each test gets a new fixture object and with it its own folder, so files from one test cannot
  // satisfy another.
  ScratchDir folder_;
};

// The exact bytes matter, including the space after the name and the blank line before the brace.
// "Red Apple" loses its space, and the skipped empty member uses up no number, so Pear is 1.
const std::string Fruit = "public enum Fruit \n{\n\tRedApple = 0,\n\tPear = 1,\n\n}\n";

TEST_F(EnumgenCommand, DirectFormWritesOneEnumeration) {
  std::filesystem::create_directory(dir() / "gen");
  // "--" lets member names that look like options through; the empty one is skipped.
  Outcome run = Enumgen({"--name", "Fruit", "--folder", "gen", "--", "Red Apple", "", "Pear"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir() / "gen" / "Fruit.cs"), Fruit);
  EXPECT_NE(run.out.find("gen/Fruit.cs"), std::string::npos) << run.out;

  // Covers an absolute folder with a trailing slash, where the first run used a relative one
  // without.
  run = Enumgen({"--name", "Flags", "--folder", (dir() / "gen").string() + "/", "--", "--verbose", "-x"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir() / "gen" / "Flags.cs"),
            "public enum Flags \n{\n\t--verbose = 0,\n\t-x = 1,\n\n}\n");
}

TEST_F(EnumgenCommand, AssetFormWritesIntoFilePathOrTheOutDir) {
  std::filesystem::create_directories(dir() / "Assets" / "Enums");
  std::filesystem::create_directory(dir() / "elsewhere");
  // FilePath is relative to the folder the tool runs in. An enumeration with no members still gets
  // its file.
  WriteFile("enums.json", R"({"FilePath": "Assets/Enums/", "Enums": [
      {"Name": "Fruit", "Enum": ["Red Apple", "", "Pear"]}, {"Name": "Empty", "Enum": []}]})");
  Outcome run = Enumgen({"enums.json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir() / "Assets" / "Enums" / "Fruit.cs"), Fruit);
  EXPECT_EQ(ReadFile(dir() / "Assets" / "Enums" / "Empty.cs"), "public enum Empty \n{\n\n}\n");

  // The option takes the place of the asset's FilePath.
  run = Enumgen({"enums.json", "--out-dir", "elsewhere"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir() / "elsewhere" / "Fruit.cs"), Fruit);
}

TEST_F(EnumgenCommand, ErrorsNameTheirCauseOnStderrWithTheirExitCode) {
  // A folder already holding the output's name makes creating the file fail, without depending on
  // file permissions.
  std::filesystem::create_directories(dir() / "gen" / "Taken.cs");
  WriteFile("bad.json", R"({"Enums": [{"Name": "A", "Enum": [1]}]})");
  WriteFile("nofolder.json", R"({"FilePath": "Missing/", "Enums": [{"Name": "A"}]})");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Exit code 2 covers wrong arguments, unreadable or malformed assets and absent target folders.
  // Code 1 is expected where the request is sound but the file cannot be created.
  const std::vector<Case> cases = {
      {{"--name", "Fruit", "--folder", "nope", "--", "A"},
       2,
       "nope/Fruit.cs: the folder 'nope' does not exist"},
      {{"nofolder.json"}, 2, "Missing/A.cs: the folder 'Missing' does not exist"},
      {{"nofolder.json", "--out-dir", "nope"}, 2, "the folder 'nope' does not exist"},
      {{"bad.json"}, 2, "bad.json: /Enums/0/Enum/0: expected a string, found number"},
      {{"missing.json"}, 2, "missing.json: cannot read the file"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--name", "Fruit"}, 2, "--folder"},
      {{"--name", "Fruit", "--folder", "gen", "--out-dir", "gen"}, 2, "--out-dir"},
      {{}, 2, "give an asset file"},
      {{"a.json", "b.json"}, 2, "exactly one asset"},
      {{"--name", "Taken", "--folder", "gen", "--", "A"}, 1, "gen/Taken.cs: cannot create the file"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    Outcome run = Enumgen(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
    // Looks for a part of the text, so the wording around the message may change freely.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\nstderr: " << run.err;
  }
}

TEST_F(EnumgenCommand, HelpSucceeds) {
  Outcome run = Enumgen({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--name NAME --folder DIR -- MEMBER..."), std::string::npos) << run.out;
}

}  // namespace
