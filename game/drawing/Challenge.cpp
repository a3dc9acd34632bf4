/*
 * Turns a launched drawing into a small JSON text, with its level, seed, name and stroke points,
 * and reads such a text back. Reading checks size and nesting first, then each member, and throws
 * an AssetError that points at the faulty value, so a Challenge that comes back has passed all the
 * checks. On the game's side, the current level and drawing are gathered through the service
 * slots, then written to a folder, handed to the platform's callback, or both. A win on the
 * challenge's level is noted in the event log.
 */
#include "game/drawing/Challenge.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/AssetError.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/Config.h"
#include "game/core/LevelCreator.h"
#include "game/core/Platform.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/InputController.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The vehicle travels as its strokes, not as the enemy template the game builds of it: the densest drawing
// the gauge allows exports as an enemy template of 225 KB of compact JSON (8.8 KB deflated, 11.8 KB as a
// link), while its strokes are 120 points, 1.9 KB in whole millimetres (0.6 KB deflated, 0.8 KB as a link).
// Laid again through the stroke code they make the same spheres, joints and wheels.
constexpr double PerUnit = 1000;  // millimetres

// Rounds to the nearest millimetre, so a coordinate moves by up to half of one: 1.2346 becomes
// 1235 and reads back as 1.235.
long ToMillimetres(float v) { return std::lround(double(v) * PerUnit); }

// Checks parsed values where they lie. Each helper takes the value's JSON pointer as `at` and
// throws at a fault instead of returning; Object and Array hand back the same reference so that
// calls can be nested. The parsed tree must outlive those references.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
    throw engine::AssetError(file_, pointer, message);
  }

  // The root's pointer is the empty string, so its members come out as "/seed" and nested ones as
  // "/level/path".
  const Json& Member(const Json& object, const std::string& at, const char* name) const {
    auto it = object.find(name);
    if (it == object.end()) Fail(at + "/" + name, "missing");
    return *it;
  }

  // Refuses extra members but does not notice absent ones; Member does that when a value is
  // fetched.
  void OnlyMembers(const Json& object, const std::string& at,
                   std::initializer_list<std::string_view> names) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view n : names) known = known || it.key() == n;
      if (!known) Fail(at + "/" + engine::JsonPointerToken(it.key()), "unknown member");
    }
  }

  const Json& Object(const Json& value, const std::string& at) const {
    if (!value.is_object()) Fail(at, "expected an object");
    return value;
  }

  const Json& Array(const Json& value, const std::string& at) const {
    if (!value.is_array()) Fail(at, "expected an array");
    return value;
  }

  // Takes integers written as such: 3.0 is parsed as a floating-point number and refused. `hi`
  // must not be negative, because it is cast to unsigned for the first comparison.
  long long Whole(const Json& value, const std::string& at, long long lo, long long hi,
                  const char* what) const {
    if (!value.is_number_integer()) Fail(at, std::string("expected ") + what);
    // An unsigned value past the signed range is out of every range here.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > (unsigned long long)hi)
      Fail(at, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    const long long v = value.get<long long>();
    if (v < lo || v > hi) Fail(at, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
  }

  std::string String(const Json& value, const std::string& at) const {
    if (!value.is_string()) Fail(at, "expected a string");
    return value.get<std::string>();
  }

 private:
  // Held by reference, so the string given to the constructor must outlive the reader.
  const std::string& file_;
};

// A name is shown on the screen and never names a file, but a name that reads as a path or moves the cursor
// is no vehicle's name either.
std::string NameFault(const std::string& name) {
  // An empty result means the name is acceptable; otherwise the text says what is wrong with it.
  if (name.empty()) return "an empty name";
  if (name.size() > Challenge::MaxNameBytes)
    return "longer than " + std::to_string(Challenge::MaxNameBytes) + " bytes";
  // Read as unsigned, since with a signed char the bytes of non-ASCII UTF-8 letters would be
  // negative and count as control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "a control character in the name";
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    return "a path in the name ('/', '\\' or \"..\")";
  if (name.find_first_not_of(' ') == std::string::npos) return "a name of spaces only";
  return {};
}

// The multiplication is meant to wrap at 32 bits, which unsigned arithmetic guarantees. The result
// serves to tell file names apart.
uint32_t Digest(std::string_view text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

// The same challenge must give the same text each time, because FileName derives its digest from
// it.
std::string Challenge::ToText() const {
  Json points = Json::array();
  for (const auto& stroke : strokes) {
    Json s = Json::array();
    for (const engine::Vec3& p : stroke)
      s.push_back({ToMillimetres(p.x), ToMillimetres(p.y), ToMillimetres(p.z)});
    points.push_back(std::move(s));
  }
  // In this order, whatever the library sorts by: a reader sees what the file is before the points.
  nlohmann::ordered_json out;
  out["version"] = Version;
  // Pairs that begin with a string become an object here, while the three bare numbers of a point
  // above become an array.
  out["level"] = {{"path", level}, {"number", levelNumber}};
  out["seed"] = seed;
  out["name"] = name;
  out["strokes"] = std::move(points);
  return out.dump();
}

// Builds the challenge member by member and throws at the first fault, so no partly filled one
// gets out. Size and NUL bytes are checked before the parser runs.
Challenge Challenge::FromText(std::string_view text, const std::string& file) {
  Reader r(file);
  if (text.size() > MaxBytes) r.Fail("", "larger than " + std::to_string(MaxBytes / 1024) + " KiB");
  if (text.find('\0') != std::string_view::npos) r.Fail("", "a NUL byte in the file");
  Json root;
  try {
    // Refused while parsing, before a deep tree is ever built.
    root = Json::parse(text, [&](int depth, Json::parse_event_t, Json&) {
      if (depth > MaxDepth) r.Fail("", "nested deeper than " + std::to_string(MaxDepth) + " levels");
      return true;
    });
  } catch (const Json::exception& e) {  // a syntax error, or a number past a double (1e999)
    r.Fail("", std::string("not JSON (") + e.what() + ")");
  }
  r.Object(root, "");
  r.OnlyMembers(root, "", {"version", "level", "seed", "name", "strokes"});
  Challenge c;
  // The wide range lets another version's number through to the comparison, so the message can
  // name it. This comes before the other values are read, as their rules belong to this version.
  if (r.Whole(r.Member(root, "", "version"), "/version", 1, 1000000, "a version number") != Version)
    r.Fail("/version", "version " + r.Member(root, "", "version").dump() + " is not " +
                           std::to_string(Version) + ", the one this game reads");
  const Json& level = r.Object(r.Member(root, "", "level"), "/level");
  r.OnlyMembers(level, "/level", {"path", "number"});
  c.level = r.String(r.Member(level, "/level", "path"), "/level/path");
  if (c.level.empty()) r.Fail("/level/path", "an empty path");
  if (std::string why = engine::TemplateLibrary::OutsideRoot(c.level); !why.empty())
    r.Fail("/level/path", why);
  // The upper limits here and for the seed are those of the target types, so the narrowing casts
  // lose nothing.
  c.levelNumber = int(r.Whole(r.Member(level, "/level", "number"), "/level/number", 1,
                              std::numeric_limits<int32_t>::max(), "a level number"));
  c.seed = uint32_t(
      r.Whole(r.Member(root, "", "seed"), "/seed", 0, std::numeric_limits<uint32_t>::max(), "a seed"));
  c.name = r.String(r.Member(root, "", "name"), "/name");
  if (std::string why = NameFault(c.name); !why.empty()) r.Fail("/name", why);

  const Json& strokes = r.Array(r.Member(root, "", "strokes"), "/strokes");
  if (strokes.empty()) r.Fail("/strokes", "no stroke");
  if (strokes.size() > MaxStrokes) r.Fail("/strokes", "more than " + std::to_string(MaxStrokes) + " strokes");
  std::size_t total = 0;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const std::string at = "/strokes/" + std::to_string(i);
    const Json& stroke = r.Array(strokes[i], at);
    if (stroke.empty()) r.Fail(at, "a stroke of no points");
    // Points are counted across all strokes, and the limit is tested before this stroke's points
    // are converted.
    total += stroke.size();
    if (total > MaxPoints) r.Fail(at, "more than " + std::to_string(MaxPoints) + " points in all");
    // This reference is good until the next emplace_back may move the strokes, so each pass takes
    // its own.
    std::vector<engine::Vec3>& points = c.strokes.emplace_back();
    for (std::size_t j = 0; j < stroke.size(); ++j) {
      const std::string pat = at + "/" + std::to_string(j);
      const Json& p = r.Array(stroke[j], pat);
      if (p.size() != 3) r.Fail(pat, "a point is 3 numbers (x, y, z in millimetres)");
      float v[3];
      for (std::size_t k = 0; k < 3; ++k)
        v[k] = float(double(r.Whole(p[k], pat + "/" + std::to_string(k), -MaxMillimetres, MaxMillimetres,
                                    "whole millimetres")) /
                     PerUnit);
      points.push_back({v[0], v[1], v[2]});
    }
  }
  return c;
}

// Reads at most one byte more than MaxBytes: enough for FromText to see that a file is too large
// without loading all of it.
Challenge Challenge::Read(const std::filesystem::path& file) {
  const std::string shown = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::AssetError(shown, "", "cannot open the challenge file");
  std::string text(MaxBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets the end and fail flags, which is the normal case; bad()
  // alone tells of a real read error.
  if (in.bad()) throw engine::AssetError(shown, "", "cannot read the challenge file");
  // Without this cut the buffer's zero filling would remain, and FromText would refuse the text
  // for its NUL bytes.
  text.resize(std::size_t(in.gcount()));
  return FromText(text, shown);
}

std::string Challenge::FileName() const {
  // Eight hexadecimal digits and the terminating zero.
  char digest[9];
  std::snprintf(digest, sizeof digest, "%08x", unsigned(Digest(ToText())));
  return "level" + std::to_string(levelNumber) + "-" + digest + ".json";
}

// Returns the path written. A folder that already exists is no error; one that cannot be made
// throws a system_error, which ExportChallenge turns into a message.
std::filesystem::path Challenge::WriteInto(const std::filesystem::path& folder) const {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::system_error(ec, folder.string());
  // The same challenge has the same name: writing it again replaces a file with the same text.
  const std::filesystem::path target = folder / FileName();
  engine::WriteFileDurably(target, ToText() + "\n", engine::Existing::Replace);
  return target;
}

// Gives nothing when a service slot is empty, no level stands, or no drawing was launched.
std::optional<Challenge> ChallengeOfLastWin() {
  InputController* input = ServiceLocator::InputController();
  LevelCreator* creator = ServiceLocator::LevelCreator();
  Config* config = ServiceLocator::Config();
  if (!input || !creator || !config || !creator->CurrentLevel() || input->LaunchedDrawing().empty())
    return std::nullopt;
  const auto& levels = config->LevelPrefabs;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].path == creator->CurrentTemplate()) {
      // The number is the template's place in the configuration counted from one, so the entry at
      // index 4 gives level 5. If a template is listed twice, the first place counts.
      Challenge c;
      c.level = levels[i].path;
      c.levelNumber = int(i + 1);
      c.seed = Platform::Current().seed;
      c.name = "Challenger";
      c.strokes = input->LaunchedDrawing();
      return c;
    }
  // The current level's template is not in the configuration's list.
  return std::nullopt;
}

// Returns the words that tell how the export went. The folder is tried first and the callback
// second, and both may take the challenge; the words about the saved file then stand. A failed
// write returns at once, without calling the callback.
std::string ExportChallenge(engine::Scene& scene) {
  std::optional<Challenge> challenge = ChallengeOfLastWin();
  if (!challenge) return "No vehicle to challenge with";
  const Platform& platform = Platform::Current();
  engine::EventLog::Line line{{"phase", "export"}};
  std::string words;
  if (!platform.challengeFolder.empty()) try {
      const std::filesystem::path path = challenge->WriteInto(platform.challengeFolder);
      // Added after the write succeeded, so the log line has a path just when a file was written.
      line["path"] = path.string();
      words = std::string("Saved: ") + Challenge::Folder + "/" + path.filename().string();
    } catch (const std::system_error& e) {
      scene.log().Emit("challenge", {{"phase", "exportFailed"}, {"error", e.what()}});
      return "Could not save the challenge";
    }
  if (platform.challengeExported) {
    platform.challengeExported(challenge->ToText());
    if (words.empty()) words = "Challenge link ready";
  }
  // Still no words means there was neither a folder nor a callback, and nothing is logged as
  // exported.
  if (words.empty()) return "No data folder to save the challenge in";
  scene.log().Emit("challenge", line);
  return words;
}

// Returns true and logs when the creator's current template is the challenge's level. An empty
// challengeLevel means there is no challenge to beat.
bool NoteChallengeWin(engine::Scene& scene) {
  const LevelCreator* creator = ServiceLocator::LevelCreator();
  const Platform& platform = Platform::Current();
  if (!creator || platform.challengeLevel.empty() || creator->CurrentTemplate() != platform.challengeLevel)
    return false;
  scene.log().Emit("challenge", {{"phase", "beaten"}, {"name", platform.challengeName}});
  return true;
}

}  // namespace game
