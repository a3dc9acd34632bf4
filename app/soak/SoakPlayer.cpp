#include "app/soak/SoakPlayer.h"

#include "engine/ui/Button.h"
#include "game/core/ServiceLocator.h"
#include "game/ui/UIMediator.h"

namespace app::soak {

namespace {

using K = ScriptAction::Kind;

// ShownButtons looks for these names alone. A control missing from the list counts as not shown,
// and Watch could then report a stall on a screen that can still be left.
constexpr const char* Buttons[] = {"nextLevelButton",    "restartLevelButton", "restartLevelButton2",
                                   "pauseRestartButton", "pauseButton",        "unPauseButton",
                                   "startPlayButton",    "startGameButton"};
// The presses that set the time scale going again (the pause panel's two, and the drawing-phase restart).
constexpr const char* Restarters[] = {"unPauseButton", "pauseRestartButton", "restartLevelButton2"};
// Picked with Between(0, 2) in Drive and Decide, so those ranges must change along with the list.
constexpr const char* Commands[] = {"ResetLevel", "GoToNextLevel", "GoToPreviousLevel"};

// False as well when there is no UIMediator yet or it does not know the name, so callers need no
// null checks.
bool Shown(const char* name) {
  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  engine::Button* b = ui ? ui->ButtonByName(name) : nullptr;
  return b && b->interactable && b->enabled() && b->gameObject().activeInHierarchy();
}

}  // namespace

std::vector<std::string> ShownButtons() {
  std::vector<std::string> out;
  for (const char* name : Buttons)
    if (Shown(name)) out.emplace_back(name);
  return out;
}

ScriptAction Player::Make(ScriptAction::Kind kind, long frame) const {
  ScriptAction a{};
  a.kind = kind;
  a.frame = frame;
  return a;
}

void Player::Draw(long frame, std::vector<ScriptAction>& out) {
  ScriptAction a = Make(K::DragWorld, frame);
  if (Chance(0.65)) {
    // As a player draws: from the body down to a wheel spot and across to the other, in the drawing plane.
    float front = Chance(0.5) ? 1 : -1;
    a.path = {{0, Between(0.9f, 1.2f), Between(-0.6f, 0.6f)},
              {0, Between(0.35f, 0.6f), front * Between(1.1f, 1.6f)},
              {0, Between(0.35f, 0.6f), -front * Between(0.8f, 1.6f)}};
    if (Chance(0.3)) a.path.push_back({0, Between(0.3f, 2.0f), Between(-2.0f, 2.0f)});
  } else {
    // Scribbles anywhere on the screen: off the surface, over the controls, a single dot.
    a.kind = K::Drag;
    int n = Between(1, 6);
    for (int i = 0; i < n; ++i) a.path.push_back({Between(-20.0f, 560.0f), Between(-20.0f, 980.0f), 0});
  }
  a.frames = Between(1, 80);
  busyUntil_ = frame + a.frames + 1;
  ++strokes_;
  // Now and then the stroke is taken back while the pointer is still down: the rest of the drag must draw
  // nothing until the pointer is pressed anew.
  if (a.frames > 2 && Chance(0.05)) {
    UndoKeys(frame + Between(1, a.frames - 1), later_);
    --strokes_;
    ++undos;
  }
  out.push_back(std::move(a));
}

// Backspace, or Ctrl+Z with the control key held over a few frames.
void Player::UndoKeys(long frame, std::vector<ScriptAction>& into) {
  ScriptAction tap = Make(K::Key, frame);
  tap.keyTap = true;
  tap.name = "Backspace";
  if (Chance(0.5)) {
    ScriptAction ctrl = Make(K::Key, frame);
    ctrl.name = Chance(0.5) ? "Left Ctrl" : "Right Ctrl";
    ctrl.down = true;
    into.push_back(ctrl);
    held_.emplace_back(ctrl.name, frame + Between(1, 10));
    tap.name = "Z";
  }
  into.push_back(tap);
}

void Player::Undo(long frame, std::vector<ScriptAction>& out) {
  if (Shown("undoButton") && Chance(0.6)) {
    out.push_back(Make(K::Click, frame));
    out.back().name = "undoButton";
  } else {
    UndoKeys(frame, out);
  }
  --strokes_;
  ++undos;
  busyUntil_ = frame + Between(2, 30);
}

void Player::Drive(GameHost& host, long frame, std::vector<ScriptAction>& out) {
  if (drivingSince_ < 0) drivingSince_ = frame;
  // A player whose vehicle gets nowhere gives up and starts over.
  if (frame - drivingSince_ > 60 * 60 && Chance(0.5)) {
    out.push_back(Make(K::Click, frame));
    out.back().name = "pauseButton";
    busyUntil_ = frame + Between(5, 60);
    return;
  }
  int spell = Between(20, 300);
  double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
  if (roll < 0.45) {
    ++chases;
    ScriptAction a = Make(K::Chase, frame);
    a.joystick = {0, Chance(0.85) ? Between(0.3f, 1.0f) : Between(-1.0f, -0.2f)};
    out.push_back(a);
  } else if (roll < 0.82) {
    ScriptAction a = Make(K::Joystick, frame);
    a.joystick = Chance(0.1) ? engine::Vec2{0, 0} : engine::Vec2{Between(-1.0f, 1.0f), Between(-1.0f, 1.0f)};
    out.push_back(a);
  } else if (roll < 0.89) {
    out.push_back(Make(K::Click, frame));
    out.back().name = "pauseButton";
    spell = Between(5, 120);
  } else if (roll < 0.91) {
    ScriptAction a = Make(K::Key, frame);
    a.name = Chance(0.5) ? "W" : "P";
    a.keyTap = true;
    out.push_back(a);
  } else if (roll < 0.93) {
    ScriptAction a = Make(K::Key, frame);
    a.name = "L";
    a.down = true;
    out.push_back(a);
    held_.emplace_back("L", frame + Between(1, 30));
  } else if (roll < 0.96) {
    ScriptAction a = Make(K::Console, frame);
    a.name = Commands[Between(0, 2)];
    out.push_back(a);
  } else if (roll < 0.98) {
    ScriptAction a = Make(K::TimeScale, frame);
    const float scales[] = {0.5f, 1, 2, 4};
    a.timeScale = scales[Between(0, 3)];
    out.push_back(a);
  } else {
    // Arrow keys steer as the stick does.
    ScriptAction a = Make(K::Key, frame);
    const char* keys[] = {"Up", "Down", "Left", "Right"};
    a.name = keys[Between(0, 3)];
    a.down = true;
    out.push_back(a);
    held_.emplace_back(a.name, frame + Between(10, 120));
  }
  (void)host;
  busyUntil_ = frame + spell;
}

std::vector<ScriptAction> Player::Decide(GameHost& host) {
  const long frame = host.FrameIndex();
  std::vector<ScriptAction> out;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->second > frame) {
      ++it;
      continue;
    }
    ScriptAction up = Make(K::Key, frame);
    up.name = it->first;
    up.down = false;
    out.push_back(up);
    it = held_.erase(it);
  }
  // Queued actions come out in frame order, a key before the tap that needs it held.
  for (auto it = later_.begin(); it != later_.end();) {
    if (it->frame > frame) {
      ++it;
      continue;
    }
    it->frame = frame;  // recorded on the frame it is handed over, where it applies
    out.push_back(std::move(*it));
    it = later_.erase(it);
  }
  if (!Shown("pauseButton")) drivingSince_ = -1;
  if (frame < busyUntil_) return out;
  auto click = [&](const char* name, int waitLo, int waitHi) {
    out.push_back(Make(K::Click, frame));
    out.back().name = name;
    busyUntil_ = frame + Between(waitLo, waitHi);
  };
  if (Chance(0.002)) {  // now and then a command from the console, whatever the screen shows
    ScriptAction a = Make(K::Console, frame);
    a.name = Commands[Between(0, 2)];
    out.push_back(a);
    busyUntil_ = frame + 5;
  } else if (Shown("unPauseButton")) {
    if (Chance(0.4)) {
      click("pauseRestartButton", 5, 30);
      ++pauseRestarts;
    } else {
      click("unPauseButton", 5, 30);
    }
  } else if (Shown("nextLevelButton")) {
    if (Chance(0.1))
      click("restartLevelButton", 5, 60);  // the failed popup's, should it show as well
    else
      click("nextLevelButton", 5, 60);
  } else if (Shown("restartLevelButton")) {
    click("restartLevelButton", 5, 60);
  } else if (Shown("startPlayButton")) {
    strokes_ = 0;
    strokesWanted_ = Chance(0.1) ? 0 : Between(1, 4);
    if (Chance(0.1)) {
      ScriptAction a = Make(K::Key, frame);  // Return presses the screen's button
      a.name = "Return";
      a.keyTap = true;
      out.push_back(a);
      busyUntil_ = frame + Between(2, 40);
    } else {
      click("startPlayButton", 2, 40);
    }
  } else if (Shown("startGameButton")) {
    if (Chance(0.02) && Shown("restartLevelButton2"))
      click("restartLevelButton2", 5, 30);
    else if (strokes_ > 0 && Chance(0.12))
      Undo(frame, out);
    else if (strokes_ < strokesWanted_)
      Draw(frame, out);
    else
      click("startGameButton", 1, 20);
  } else if (Shown("pauseButton")) {
    Drive(host, frame, out);
  } else {
    busyUntil_ = frame + 10;  // between screens
  }
  return out;
}

// A level line without an index is stored as -1, which PlayOne leaves out of its tally. A result
// other than "complete" counts as failed.
void Watch::Saw(const engine::EventLog::Line& line) {
  const std::string type = line.value("type", "");
  if (type == "event" || type == "phase" || type == "level" || type == "result" || type == "popup")
    progressed_ = true;
  if (type == "level") {
    ++levels;
    levelIndices.insert(line.value("levelIndex", -1L));
  }
  if (type == "result") (line.value("result", "") == "complete" ? completed : failed) += 1;
}

// Must be called once per frame, since stoppedFor_ counts calls. Progress noted by Saw since the
// last call moves lastProgress_ up to this frame.
std::string Watch::Check(GameHost& host) {
  const long frame = host.FrameIndex();
  if (progressed_) lastProgress_ = frame;
  progressed_ = false;
  if (host.scene().time().timeScale == 0) {
    bool restartable = false;
    for (const char* name : Restarters) restartable |= Shown(name);
    // Counts checks in a row without a way to restart; one shown restarter sets it back to 0. The
    // 31st such check is reported.
    stoppedFor_ = restartable ? 0 : stoppedFor_ + 1;
    // A few frames' grace: a press may stop the time and show its panel in separate frames.
    if (stoppedFor_ > 30)
      return "soft-lock: the time scale is 0 and no shown control starts it again (shown: " + [] {
        std::string s;
        for (const auto& b : ShownButtons()) s += (s.empty() ? "" : ", ") + b;
        return s.empty() ? std::string("none") : s;
      }() + ")";
  } else {
    stoppedFor_ = 0;
  }
  // Both conditions are needed: a quiet screen that still shows a button is not a stall, because
  // the player can press it.
  if (frame - lastProgress_ > stallFrames_ && ShownButtons().empty())
    return "soft-lock: nothing has happened for " + std::to_string(frame - lastProgress_) +
           " frames and no control is shown";
  return "";
}

}  // namespace app::soak
