// The configuration file's errors: whatever is wrong with a field (a value its rule refuses, another type,
// out of range, left out), the message names the file and the field's JSON pointer, escaped, and
// the same one each time.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AssetError.h"
#include "game/core/Config.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The error Config::Load gives for the shipped file with `from` replaced by `to`, or "" when it loads.
std::string LoadError(const std::string& from, const std::string& to) {
  std::string text = ReadFile(fs::path(INKDERBY_ASSETS) / "config.json");
  const size_t at = text.find(from);
  if (at == std::string::npos) return "the shipped file holds no " + from;
  text.replace(at, from.size(), to);
  const ScratchDir scratch;
  const fs::path file = scratch.Write("config.json", text);
  std::string error;
  try {
    game::Config::Load(file.string(), "config.json", nullptr);
  } catch (const engine::AssetError& e) {
    error = e.what();
  }
  return error;
}

TEST(ConfigFile, EveryFaultOfAFieldNamesTheFileAndTheSamePointer) {
  const std::string finishUi = "/Задержка перед показом окна проигрыша~1победы/TimeToShowFinishUI";
  const std::string offsets = "/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositions";
  const std::string offsetsGroup = R"("0-левое колесо, 1-игрок, 2-правое колесо": {
    "OffsetPositions": [-0.4, 0, 0.4]
  },)";
  const std::string finishUiGroup = R"("Задержка перед показом окна проигрыша/победы": {
    "TimeToShowFinishUI": 2000
  },)";
  struct Case {
    const char* fault;
    std::string from, to, pointer, says;
  } cases[] = {
      // A heading that holds a '/': its pointer token is "~1", for a rule's refusal as for the reader's.
      {"bad number", R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": -1)", finishUi,
       "TimeToShowFinishUI must not be negative"},
      {"bad type", R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": "soon")", finishUi,
       "expected a whole number"},
      {"bad type (fraction)", R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": 2.5)", finishUi,
       "expected a whole number"},
      {"out of range", R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": 3000000000)", finishUi,
       "number out of range"},
      {"out of range (parse)", R"("TimeToShowFinishUI": 2000)", R"("TimeToShowFinishUI": 1e999)", finishUi,
       "number out of range"},
      // Written at the top level, as a hand-written file may: named where it stands.
      {"bad number, top level", finishUiGroup, R"("TimeToShowFinishUI": -1,)", "/TimeToShowFinishUI",
       "TimeToShowFinishUI must not be negative"},
      {"bad number (joints)", R"("DampingForce": 5000)", R"("DampingForce": -5)",
       "/Настройки джоинтов/DampingForce", "DampingForce must not be negative"},
      {"bad type (joints)", R"("DampingForce": 5000)", R"("DampingForce": "stiff")",
       "/Настройки джоинтов/DampingForce", "expected a number"},
      {"out of range (float)", R"("DampingForce": 5000)", R"("DampingForce": 1e39)",
       "/Настройки джоинтов/DampingForce", "number out of range"},
      // The lists' rules wait for the whole record, and name the list where it belongs when
      // the file leaves it out.
      {"too short", "[-0.4, 0, 0.4]", "[0.5]", offsets, "OffsetPositions needs at least two entries"},
      {"bad type (list)", "[-0.4, 0, 0.4]", R"("wide")", offsets, "expected a list of numbers"},
      {"out of range (entry)", "[-0.4, 0, 0.4]", "[-0.4, 1e39]", offsets + "/1",
       "expected a number in float range"},
      {"missing", R"("OffsetPositions": [-0.4, 0, 0.4])", R"("OffsetPositionz": [-0.4, 0, 0.4])",
       "/0-левое колесо, 1-игрок, 2-правое колесо/OffsetPositionz", "unknown field"},
      {"missing with its heading", offsetsGroup, "", offsets, "OffsetPositions needs at least two entries"},
      {"missing at the top level", R"("LevelPrefabs": [)", R"("Unused": [)", "/Unused", "unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string error = LoadError(c.from, c.to);
    EXPECT_EQ(error.rfind("config.json: " + c.pointer + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A level list left out altogether, and one left empty, say the same. The list is cut out of the shipped
  // file, so a level added to it changes nothing here.
  const std::string shipped = ReadFile(fs::path(INKDERBY_ASSETS) / "config.json");
  const size_t list = shipped.find(R"("LevelPrefabs": [)");
  ASSERT_NE(list, std::string::npos);
  const std::string prefabs = shipped.substr(list, shipped.find("],", list) + 2 - list);
  for (const char* to : {"", R"("LevelPrefabs": [],)"})
    EXPECT_EQ(LoadError(prefabs, to),
              "config.json: /LevelPrefabs: LevelPrefabs needs at least one level template");
}

}  // namespace
