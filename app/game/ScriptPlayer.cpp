/*
 * Feeds the loaded script and the caller's own actions into the host. Load reads the script,
 * CheckSession and Check can refuse it, and Play then runs once per frame, passing each due action
 * to Apply. Some actions take effect at once, while others leave state behind: a drag or a key tap
 * is finished by later Play calls, and a joystick or chase is held by Steer. Problems with a line
 * are thrown as ScriptError through Fail, except for drag points that cannot be projected, which
 * only add a warning.
 */
#include "app/game/ScriptPlayer.h"

#include "app/game/GameHost.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/services/DevCommands.h"
#include "engine/ui/Button.h"
#include "game/core/ServiceLocator.h"
#include "game/drawing/EnemyExport.h"
#include "game/ui/UIMediator.h"

namespace app {

namespace {

// Gives no value both when the scene has no camera and when the point is behind it; the caller
// skips the point either way.
std::optional<engine::Vec2> WorldToScreen(const engine::Scene& scene, engine::Vec3 world) {
  auto* cam = scene.GetService<engine::Camera>();
  if (!cam) return std::nullopt;
  engine::ScreenPoint sp = cam->WorldToScreenPoint(world);
  if (!sp.inFront) return std::nullopt;
  return sp.pixels;
}

}  // namespace

// Belongs before the first Play, since nextAction_ is not rewound here.
void ScriptPlayer::Load(const std::string& path, std::vector<std::string>& warnings) {
  path_ = path;
  script_ = Script::Load(path, warnings);
}

// A recording with a quit on frame 120 plays 121 frames, as counting starts at 0. Without a quit
// it runs 600 frames past its last action, and a script with no session gets a flat 600.
long ScriptPlayer::DefaultFrames() const {
  constexpr long Frames = 600;
  if (!session() || script_->actions().empty()) return Frames;
  for (const ScriptAction& a : script_->actions())
    if (a.kind == ScriptAction::Kind::Quit) return a.frame + 1;
  return script_->actions().back().frame + Frames;
}

void ScriptPlayer::Fail(const ScriptAction& a, const std::string& what) const {
  throw ScriptError(path_ + ":" + std::to_string(a.line) + ": " + what);
}

void ScriptPlayer::Check(const GameHost& host) const {
  // Against what this boot built and registered, so a bad name late in the script stops the run before it
  // starts rather than when (or if) its frame comes.
  if (!script_) return;
  // Actions are tried in frame order, and the first refusal ends the check.
  for (const ScriptAction& a : script_->actions())
    if (std::string why = host.Refusal(a); !why.empty()) Fail(a, why);
}

void ScriptPlayer::CheckSession(const HostOptions& options) const {
  const ScriptAction* a = session();
  if (!a) return;
  const ScriptSession& s = a->session;
  // Differences are gathered before failing, so one message lists them all: a recording at 30 fps
  // with seed 7, run with other values, reports "--fps 30, --seed 7".
  std::string differs;
  auto check = [&](bool same, const std::string& option) {
    if (!same) differs += (differs.empty() ? "" : ", ") + option;
  };
  if (s.fps) check(*s.fps == options.fps, "--fps " + std::to_string(*s.fps));
  if (s.seed) check(*s.seed == options.seed, "--seed " + std::to_string(*s.seed));
  if (s.dev) check(*s.dev == options.dev, *s.dev ? "--dev" : "no --dev");
  if (s.tutorial) check(*s.tutorial == options.tutorial, *s.tutorial ? "--tutorial" : "no --tutorial");
  if (s.createEnemy)
    check(*s.createEnemy == options.createEnemy, *s.createEnemy ? "--create-enemy" : "no --create-enemy");
  if (s.level) check(*s.level == options.level, s.level->empty() ? "no --level" : "--level " + *s.level);
  if (!differs.empty())
    Fail(*a, "the recorded session played with " + differs + "; replay it with the same options");
}

void ScriptPlayer::Click(const ScriptAction& a) const {
  game::UIMediator* ui = game::ServiceLocator::UIMediator();
  engine::Button* button = ui ? ui->ButtonByName(a.name) : nullptr;
  if (!button) Fail(a, "no button named \"" + a.name + "\"");
  button->Click();  // a hidden button does nothing, as on a screen
}

void ScriptPlayer::Play(GameHost& host) {
  engine::Input& input = host.scene().input();
  // Taps are released before new lines apply, so a key tapped on two frames running goes up and
  // down again instead of staying held.
  for (const std::string& k : keysToRelease_) input.SetKey(k, false);
  keysToRelease_.clear();

  // Apply sends the first sample itself. A three-sample drag started on frame 10 therefore moves
  // on frames 11 and 12 and is released on 13, at the pointer's last position.
  if (dragStep_ < drag_.size()) {
    host.SetDevicePointer(drag_[dragStep_++], true);
  } else if (!drag_.empty()) {
    drag_.clear();
    dragStep_ = 0;
    host.SetDevicePointer(host.devicePointer(), false);
  }

  if (script_) {
    const auto& actions = script_->actions();
    long frame = host.FrameIndex();
    // The test is "due by now" rather than "due exactly now", so lines for frames that were passed
    // over still run, in order.
    while (nextAction_ < actions.size() && actions[nextAction_].frame <= frame)
      Apply(host, actions[nextAction_++]);
  }
  // The list is moved out first, so an action queued while these are applied waits for the next
  // Play and cannot disturb the loop.
  std::vector<ScriptAction> performed = std::move(performed_);
  performed_.clear();
  for (const ScriptAction& a : performed) Apply(host, a);
}

void ScriptPlayer::Steer(engine::Scene& scene) {
  // A chase works out its stick anew on each call, and a call that yields none centres the
  // joystick instead of keeping the old direction.
  if (chaseThrottle_) joystick_ = chaser_.Stick(scene, *chaseThrottle_).value_or(engine::Vec2{});
  if (joystick_) scene.ForEach<engine::Joystick>([&](engine::Joystick& j) { j.SetDirection(*joystick_); });
}

void ScriptPlayer::Apply(GameHost& host, const ScriptAction& a) {
  engine::Scene& scene = host.scene();
  engine::Input& input = scene.input();
  using K = ScriptAction::Kind;
  switch (a.kind) {
    case K::Click:
      Click(a);
      break;
    case K::Pointer:
      host.SetDevicePointer(engine::TopLeftToPixels(a.point, ScriptScreen, host.screenSize()), a.down);
      // Drops any drag under way, so the next Play neither moves nor releases the pointer this
      // line has just set.
      drag_.clear();
      break;
    case K::Drag:
    case K::DragWorld: {
      std::vector<engine::Vec2> pts;
      for (engine::Vec3 p : a.path) {
        if (a.kind == K::Drag) {
          // Points are converted once, when the drag starts, so later camera or screen changes do
          // not bend a drag under way.
          pts.push_back(engine::TopLeftToPixels({p.x, p.y}, ScriptScreen, host.screenSize()));
        } else if (auto s = WorldToScreen(scene, p)) {
          pts.push_back(*s);
        } else {
          host.warnings().push_back(path_ + ":" + std::to_string(a.line) +
                                    ": a dragWorld point is behind the camera; point skipped");
        }
      }
      // With no usable point nothing is touched, and an earlier drag carries on.
      if (pts.empty()) break;
      // K samples along the path, evenly spaced by length, then a release on the frame after.
      std::vector<float> along{0};
      // Holds the distance travelled up to each point. For (0,0), (30,0), (30,10) it is 0, 30, 40,
      // and five frames then sample at 0, 10, 20, 30 and 40, the last landing on the end point.
      for (size_t i = 1; i < pts.size(); ++i) along.push_back(along.back() + (pts[i] - pts[i - 1]).Length());
      drag_.clear();
      // The samples move forward along the path, so the segment search carries on from the last one: a long
      // path drawn over many frames stays linear (restarting it made a million-frame drag take seconds).
      size_t s = 1;
      for (int i = 0; i < a.frames; ++i) {
        // A single frame samples only the start, which also avoids dividing by zero.
        float d = a.frames == 1 ? 0 : along.back() * float(i) / float(a.frames - 1);
        while (s < pts.size() && along[s] < d) ++s;
        // Reached by a path of one point, or when rounding carries the distance just past the end.
        if (s >= pts.size()) {
          drag_.push_back(pts.back());
          continue;
        }
        float seg = along[s] - along[s - 1];
        // Repeated points make a segment of zero length, which must not be divided by.
        float t = seg > 0 ? (d - along[s - 1]) / seg : 0;
        drag_.push_back(pts[s - 1] + (pts[s] - pts[s - 1]) * t);
      }
      dragStep_ = 0;
      // Relies on a.frames being at least 1, so that a first sample exists. Parse ensures this for
      // script lines; an action given to Perform must do so itself.
      host.SetDevicePointer(drag_[dragStep_++], true);
      break;
    }
    case K::Joystick:
      joystick_ = a.joystick;
      // Ends any chase, or Steer would overwrite this direction with the chase's own.
      chaseThrottle_.reset();
      break;
    case K::Chase:
      chaseThrottle_ = a.joystick.y;
      chaser_.Reset();
      break;
    case K::Key:
      if (a.keyTap) {
        input.SetKey(a.name, true);
        keysToRelease_.push_back(a.name);
      } else {
        input.SetKey(a.name, a.down);
      }
      break;
    case K::Console: {
      bool known = false;
      try {
        known = host.devCommands().Run(a.name);
      } catch (const game::ExportError& e) {
        // Rethrown as a ScriptError, so the message points at the script line that ran the
        // command.
        Fail(a, e.what());
      }
      if (!known) Fail(a, "unknown console command \"" + a.name + "\"");
      break;
    }
    case K::TimeScale:
      scene.time().timeScale = a.timeScale;
      break;
    case K::Quit:
      // Only sets a flag, so other actions due in the same Play still run.
      quit_ = true;
      break;
    case K::Screen:
      host.SetScreenSize(a.screen);
      break;
    case K::Stick:
      host.SetDeviceStick(a.joystick);
      break;
    case K::Session:
      break;  // checked and applied at boot
  }
}

}  // namespace app
