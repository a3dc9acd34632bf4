/*
 * Turns JSON lines into a frame-ordered list of actions, and turns a single action back into such
 * a line. Parse handles each line in turn: it decodes the JSON, checks the frame, makes sure
 * exactly one action is named, then lets that action's branch fill a ScriptAction. A bad line ends
 * in one of two ways: Fail throws and no script is returned, or a warning is recorded and only
 * that action is dropped. ToScriptLine must stay in step with Parse, because a recorded line is
 * meant to be read back by it.
 */
#include "app/game/Script.h"

#include "app/game/HostOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace app {

using nlohmann::json;

namespace {

// Holds the file name by reference, so a context must not outlive the string it was built from.
// Parse makes a new one for each line.
struct LineContext {
  const std::string& file;
  int line;
  [[noreturn]] void Fail(const std::string& what) const {
    throw ScriptError(file + ":" + std::to_string(line) + ": " + what);
  }
};

// A coordinate must be a finite number; anything else drops the action (with a warning), never the run.
bool Number(const json& v, double& out) {
  // Text that QuoteNonFiniteNumbers put in quotes is a string by now, so it is turned away here.
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // NaN compares false with everything, so the size test alone would let it through. The 1e9 limit
  // also keeps the later narrowing to float finite.
  if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
  out = d;
  return true;
}

// The range is checked on the double before narrowing. On failure the target keeps its old value,
// which lets a caller set a default first.
bool Number(const json& v, float& out) {
  double d = 0;
  if (!Number(v, d)) return false;
  out = float(d);
  return true;
}

// The array length must be exactly n, and n may not exceed 3, the size of the buffer. With n = 2
// the z component stays 0. The output is written only once every component has passed.
bool Point(const json& v, size_t n, engine::Vec3& out) {
  if (!v.is_array() || v.size() != n) return false;
  float f[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i)
    if (!Number(v[i], f[i])) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

// JSON has no NaN or infinity, but scripts written by hand or by other tools carry them: bare NaN, Infinity,
// or a number too large for a double. Outside strings, such tokens become quoted text, so the action can be
// dropped with a warning instead of failing the whole line.
std::string QuoteNonFiniteNumbers(const std::string& line) {
  // Works as a small scanner that copies strings untouched and looks at whole tokens elsewhere.
  // For example, [NaN, 1e999, 5] becomes ["NaN", "1e999", 5].
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (inString) {
      out += c;
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the string early.
      if (c == '\\' && i + 1 < line.size())
        out += line[++i];
      else if (c == '"')
        inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '+' ||
        std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i + 1;
      // Signs and dots belong to the token, so 1e-5 or -Infinity is judged as a whole rather than
      // in pieces.
      while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '.' ||
                                 line[j] == '-' || line[j] == '+'))
        ++j;
      std::string token = line.substr(i, j - i);
      bool word = token == "NaN" || token == "Infinity" || token == "-Infinity" || token == "+Infinity";
      bool huge = false;
      if (!word && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-')) {
        char* end = nullptr;
        double d = std::strtod(token.c_str(), &end);
        // strtod must use up the whole token. 1e999 does and overflows to infinity, so it is
        // quoted; 1e999x does not, so it stays as it is and the line still fails as bad JSON.
        huge = end && *end == 0 && !std::isfinite(d);
      }
      out += (word || huge) ? "\"" + token + "\"" : token;
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Fields that do not appear keep their empty optional, which is how a later check tells "not
// recorded" from a recorded false or empty value. An unknown field is an error.
ScriptSession ParseSession(const json& j, const LineContext& ctx) {
  if (!j.is_object()) ctx.Fail("\"session\" must be an object");
  ScriptSession s;
  auto flag = [&](const json& v, const std::string& key) {
    if (!v.is_boolean()) ctx.Fail("session \"" + key + "\" must be true or false");
    return v.get<bool>();
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "fps") {
      // The type is tested before the value is read. An unsigned value too large for int64_t turns
      // negative in the conversion, so the lower bound rejects it.
      if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000)
        ctx.Fail("session \"fps\" must be a whole number from 1 to 1000");
      s.fps = int(v.get<int64_t>());
    } else if (key == "seed") {
      // The JSON library stores only non-negative integers as unsigned, so -1 and 1.0 both fail
      // here, while 4294967295 is still accepted.
      if (!v.is_number_unsigned() || v.get<uint64_t>() > UINT32_MAX)
        ctx.Fail("session \"seed\" must be a 32-bit whole number");
      s.seed = uint32_t(v.get<uint64_t>());
    } else if (key == "dev") {
      s.dev = flag(v, key);
    } else if (key == "tutorial") {
      s.tutorial = flag(v, key);
    } else if (key == "createEnemy") {
      s.createEnemy = flag(v, key);
    } else if (key == "level") {
      if (!v.is_string()) ctx.Fail("session \"level\" must be a text");
      s.level = v.get<std::string>();
    } else if (key == "saved") {
      if (!v.is_string() && !v.is_null()) ctx.Fail("session \"saved\" must be a text or null");
      // Both arms have the type optional<string>, so null sets the outer optional and leaves the
      // inner one empty. That differs from a missing "saved", where the outer one is empty too.
      s.saved = v.is_null() ? std::optional<std::string>() : v.get<std::string>();
    } else if (key == "settings") {
      if (!v.is_string() && !v.is_null()) ctx.Fail("session \"settings\" must be a text or null");
      s.settings = v.is_null() ? std::optional<std::string>() : v.get<std::string>();
    } else if (key == "mute") {
      s.mute = flag(v, key);
    } else {
      ctx.Fail("unknown session field \"" + key + "\"");
    }
  }
  return s;
}

}  // namespace

// Other frame 0 lines may come before the session, so the list is searched rather than its first
// entry taken. The pointer refers into actions_ and is good only as long as this Script is.
const ScriptAction* Script::session() const {
  for (const ScriptAction& a : actions_)
    if (a.kind == ScriptAction::Kind::Session) return &a;
  return nullptr;
}

Script Script::Load(const std::string& path, std::vector<std::string>& warnings) {
  std::ifstream in(path);
  if (!in) throw ScriptError(path + ": cannot open the script");
  std::stringstream ss;
  // An empty file leaves the text empty, and Parse then returns a script with no actions.
  ss << in.rdbuf();
  return Parse(ss.str(), path, warnings);
}

Script Script::Parse(const std::string& text, const std::string& name, std::vector<std::string>& warnings) {
  Script s;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  // This list and the branch chain below must name the same actions. The chain's last branch takes
  // whatever is left as "quit", so a kind added only here would end up there.
  static const char* kinds[] = {"click",   "pointer",   "drag", "dragWorld", "joystick", "chase",  "key",
                                "console", "timeScale", "quit", "screen",    "stick",    "session"};
  bool sessionSeen = false;
  while (std::getline(lines, raw)) {
    // Blank lines are counted before they are skipped, so reported numbers match the file.
    ++lineNo;
    LineContext ctx{name, lineNo};
    if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The false argument makes the parser return a discarded value instead of throwing, which
    // allows a second try with the non-finite numbers quoted. Lines that parse the first time are
    // never rewritten.
    json j = json::parse(raw, nullptr, false);
    if (j.is_discarded()) j = json::parse(QuoteNonFiniteNumbers(raw), nullptr, false);
    if (j.is_discarded()) ctx.Fail("not valid JSON");
    if (!j.is_object()) ctx.Fail("expected a JSON object");
    auto frame = j.find("frame");
    // A frame written as 3.0 is refused, since it is not stored as an integer.
    if (frame == j.end() || !frame->is_number_integer() || frame->get<int64_t>() < 0 ||
        frame->get<int64_t>() > MaxFrames)
      ctx.Fail("\"frame\" must be a whole number from 0 to " + std::to_string(MaxFrames));
    ScriptAction a{};
    a.frame = long(frame->get<int64_t>());
    a.line = lineNo;
    int found = 0;
    // Requiring a count of one makes the order of the branches below irrelevant: a line with both
    // "click" and "key" counts two and fails.
    for (const char* k : kinds) found += j.contains(k);
    if (found != 1)
      ctx.Fail(
          "expected exactly one action (click, pointer, drag, dragWorld, joystick, chase, key, console, "
          "timeScale, "
          "quit, screen, stick, session)");
    auto warn = [&](const std::string& what) {
      warnings.push_back(name + ":" + std::to_string(lineNo) + ": " + what + "; action ignored");
    };
    // Catches a misspelled optional field, such as "trottle", which would otherwise leave the
    // default in force unnoticed.
    auto allowOnly = [&](std::initializer_list<const char*> keys) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = it.key() == "frame";
        for (const char* k : keys) ok |= it.key() == k;
        if (!ok) ctx.Fail("unknown field \"" + it.key() + "\"");
      }
    };
    if (j.contains("click")) {
      allowOnly({"click"});
      if (!j["click"].is_string()) ctx.Fail("\"click\" must name a button");
      a.kind = ScriptAction::Kind::Click;
      a.name = j["click"].get<std::string>();
    } else if (j.contains("pointer")) {
      allowOnly({"pointer", "down"});
      a.kind = ScriptAction::Kind::Pointer;
      // A "down" of the wrong type stops the load even when the coordinates would only have
      // dropped the action.
      if (j.contains("down") && !j["down"].is_boolean()) ctx.Fail("\"down\" must be true or false");
      a.down = j.value("down", false);
      const json& p = j["pointer"];
      if (!p.is_array() || p.size() != 2 || !Number(p[0], a.point.x) || !Number(p[1], a.point.y)) {
        warn("\"pointer\" needs two finite numbers");
        continue;
      }
    } else if (j.contains("drag") || j.contains("dragWorld")) {
      bool world = j.contains("dragWorld");
      allowOnly({world ? "dragWorld" : "drag", "frames"});
      a.kind = world ? ScriptAction::Kind::DragWorld : ScriptAction::Kind::Drag;
      const json& path = j[world ? "dragWorld" : "drag"];
      if (!path.is_array()) ctx.Fail("the path must be a list of points");
      if (j.contains("frames") && (!j["frames"].is_number_integer() || j["frames"].get<int64_t>() < 1 ||
                                   j["frames"].get<int64_t>() > 1000000))
        ctx.Fail("\"frames\" must be a whole number >= 1");
      // Without "frames" a drag takes one frame per listed point, so three points give 3. The
      // minimum of 1 covers an empty path, which is dropped further down.
      a.frames = int(j.value("frames", int64_t(std::max<size_t>(1, path.size()))));
      bool ok = true;
      for (const json& p : path) {
        engine::Vec3 v;
        // One bad point drops the whole drag, because leaving it out would change the route.
        if (!Point(p, world ? 3 : 2, v)) ok = false;
        a.path.push_back(v);
      }
      if (!ok) {
        warn(std::string("every point of the path needs ") + (world ? "three" : "two") + " finite numbers");
        continue;
      }
      if (a.path.empty()) {
        warn("the path is empty");
        continue;
      }
    } else if (j.contains("joystick") || j.contains("stick")) {
      // The on-screen joystick, or the game controller's stick: both a direction within the unit square.
      const char* key = j.contains("stick") ? "stick" : "joystick";
      allowOnly({key});
      a.kind = j.contains("stick") ? ScriptAction::Kind::Stick : ScriptAction::Kind::Joystick;
      engine::Vec3 p;
      if (!Point(j[key], 2, p)) {
        warn(std::string("\"") + key + "\" needs two finite numbers");
        continue;
      }
      // Each axis is clamped separately, so [3, -0.5] becomes (1, -0.5).
      a.joystick = {std::clamp(p.x, -1.0f, 1.0f), std::clamp(p.y, -1.0f, 1.0f)};
    } else if (j.contains("screen")) {
      allowOnly({"screen"});
      a.kind = ScriptAction::Kind::Screen;
      engine::Vec3 p;
      // Unlike a pointer or stick position, a bad size is an error, even when it is merely not
      // finite.
      if (!Point(j["screen"], 2, p) || p.x < 1 || p.y < 1 || p.x > 16384 || p.y > 16384)
        ctx.Fail("\"screen\" must be [width, height] in pixels, each from 1 to 16384");
      a.screen = {p.x, p.y};
    } else if (j.contains("session")) {
      allowOnly({"session"});
      if (a.frame != 0) ctx.Fail("\"session\" belongs on frame 0");
      if (sessionSeen) ctx.Fail("a script has one \"session\"");
      sessionSeen = true;
      a.kind = ScriptAction::Kind::Session;
      a.session = ParseSession(j["session"], ctx);
    } else if (j.contains("chase")) {
      allowOnly({"chase", "throttle"});
      if (j["chase"] != "enemy") ctx.Fail("\"chase\" must be \"enemy\"");
      a.kind = ScriptAction::Kind::Chase;
      float throttle = 1;
      // The throttle stays at 1 when the field is absent.
      if (j.contains("throttle") && !Number(j["throttle"], throttle)) {
        warn("\"throttle\" needs a finite number");
        continue;
      }
      // The throttle travels in joystick.y; ScriptPlayer::Apply and ToScriptLine both read it from
      // there.
      a.joystick = {0, std::clamp(throttle, -1.0f, 1.0f)};
    } else if (j.contains("key")) {
      allowOnly({"key", "down"});
      if (!j["key"].is_string() || j["key"].get<std::string>().empty()) ctx.Fail("\"key\" must name a key");
      a.kind = ScriptAction::Kind::Key;
      a.name = j["key"].get<std::string>();
      if (j.contains("down")) {
        if (!j["down"].is_boolean()) ctx.Fail("\"down\" must be true or false");
        a.down = j["down"].get<bool>();
      } else {
        a.keyTap = true;
      }
    } else if (j.contains("console")) {
      allowOnly({"console"});
      if (!j["console"].is_string()) ctx.Fail("\"console\" must name a command");
      a.kind = ScriptAction::Kind::Console;
      a.name = j["console"].get<std::string>();
    } else if (j.contains("timeScale")) {
      allowOnly({"timeScale"});
      float ts;
      // ts has no initial value, but the comparisons run only after Number has filled it.
      if (!Number(j["timeScale"], ts) || ts < 0 || ts > 100)
        ctx.Fail("\"timeScale\" must be a number from 0 to 100");
      a.kind = ScriptAction::Kind::TimeScale;
      a.timeScale = ts;
    } else {
      allowOnly({"quit"});
      if (!j["quit"].is_boolean()) ctx.Fail("\"quit\" must be true");
      // "quit": false is checked like the rest and then dropped without a warning.
      if (!j["quit"].get<bool>()) continue;
      a.kind = ScriptAction::Kind::Quit;
    }
    s.actions_.push_back(std::move(a));
  }
  // ScriptPlayer walks the list with a single index, so frames must never decrease. Stability
  // keeps file order within a frame: frames 5, 2, 5 become 2, then the first 5, then the second.
  std::stable_sort(s.actions_.begin(), s.actions_.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.frame < y.frame; });
  return s;
}

// The ordered JSON type keeps "frame" first and the other fields in the order they are added.
// Floats are written as doubles, so 0.1f prints with extra digits but reads back as the same
// float.
std::string ToScriptLine(const ScriptAction& a) {
  nlohmann::ordered_json j;
  j["frame"] = a.frame;
  auto points = [&](bool world) {
    json list = json::array();
    for (const engine::Vec3& p : a.path) list.push_back(world ? json{p.x, p.y, p.z} : json{p.x, p.y});
    return list;
  };
  using K = ScriptAction::Kind;
  switch (a.kind) {
    case K::Click:
      j["click"] = a.name;
      break;
    case K::Pointer:
      j["pointer"] = {a.point.x, a.point.y};
      j["down"] = a.down;
      break;
    case K::Drag:
    case K::DragWorld:
      j[a.kind == K::Drag ? "drag" : "dragWorld"] = points(a.kind == K::DragWorld);
      // Written even when it equals the number of points, so reading back does not depend on the
      // default.
      j["frames"] = a.frames;
      break;
    case K::Joystick:
      j["joystick"] = {a.joystick.x, a.joystick.y};
      break;
    case K::Chase:
      j["chase"] = "enemy";
      j["throttle"] = a.joystick.y;
      break;
    case K::Key:
      j["key"] = a.name;
      // Parse takes a missing "down" to mean a tap, so a tap must leave it out.
      if (!a.keyTap) j["down"] = a.down;
      break;
    case K::Console:
      j["console"] = a.name;
      break;
    case K::TimeScale:
      j["timeScale"] = a.timeScale;
      break;
    case K::Quit:
      j["quit"] = true;
      break;
    case K::Screen:
      j["screen"] = {a.screen.x, a.screen.y};
      break;
    case K::Stick:
      j["stick"] = {a.joystick.x, a.joystick.y};
      break;
    case K::Session: {
      const ScriptSession& s = a.session;
      nlohmann::ordered_json o = nlohmann::ordered_json::object();
      // These tests ask whether a field was set, not what it holds, so a recorded false is still
      // written.
      if (s.fps) o["fps"] = *s.fps;
      if (s.seed) o["seed"] = *s.seed;
      if (s.dev) o["dev"] = *s.dev;
      if (s.tutorial) o["tutorial"] = *s.tutorial;
      if (s.level) o["level"] = *s.level;
      if (s.createEnemy) o["createEnemy"] = *s.createEnemy;
      if (s.saved)
        o["saved"] = *s.saved ? nlohmann::ordered_json(**s.saved) : nlohmann::ordered_json(nullptr);
      if (s.settings)
        o["settings"] = *s.settings ? nlohmann::ordered_json(**s.settings) : nlohmann::ordered_json(nullptr);
      if (s.mute) o["mute"] = *s.mute;
      j["session"] = o;
      break;
    }
  }
  // dump without an indent gives a single line and escapes newlines inside strings, which the
  // one-action-per-line format depends on.
  return j.dump();
}

}  // namespace app
