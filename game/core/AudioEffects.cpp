/*
 * Starts short effects, placing each by volume and pan relative to the camera. Requests come from
 * the static Play, from button clicks and from the moment play begins, and all meet in Start,
 * which limits repeats, logs, and then plays if a clip was loaded. Playback uses a pool of voices
 * that grows on demand up to a limit and is then reused.
 */
#include "game/core/AudioEffects.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/core/Platform.h"
#include "game/core/Play.h"

namespace game {

namespace {

// Rounded for the log; + 0.0 writes a pan of -0.001 as 0.0, not -0.0.
double Hundredths(float v) { return std::round(double(v) * 100) / 100 + 0.0; }

}  // namespace

void AudioEffects::Describe(engine::FieldVisitor& v) {
  for (std::size_t i = 0; i < Count; ++i) v.Field(Names[i], _clips[i]);
  engine::RuledField(
      v, "nearDistance", nearDistance, [](float d) { return d > 0; }, "must be above 0");
  engine::RuledField(
      v, "quietest", quietest, [](float q) { return q >= 0 && q <= 1; }, "must lie between 0 and 1");
  engine::RuledField(
      v, "widest", widest, [](float w) { return w >= 0 && w <= 1; }, "must lie between 0 and 1");
  engine::RuledField(
      v, "perFrame", perFrame, [](int n) { return n >= 1; }, "must be at least 1");
  // At least one voice is needed because FreeVoice, once the pool is full, picks from it without
  // checking that it is empty.
  engine::RuledField(
      v, "voices", voices, [](int n) { return n >= 1; }, "must be at least 1");
  v.Field("group", group);
}

void AudioEffects::Play(engine::Scene& scene, Effect effect, std::optional<engine::Vec3> where) {
  if (AudioEffects* effects = scene.FindFirst<AudioEffects>()) effects->Start(effect, where);
}

// With near 8 and quietest 0.2, a sound 16 units away plays at 0.5. One 80 units away would get
// 0.1 and is raised to 0.2.
AudioEffects::Placement AudioEffects::Place(const engine::Transform& camera, engine::Vec3 where, float near,
                                            float quietest, float widest) {
  engine::Vec3 to = where - camera.position();
  float distance = to.Length();
  Placement p;
  if (distance > near) p.volume = std::max(quietest, near / distance);
  // At almost no distance there is no direction to divide out, so the pan stays in the middle. The
  // clamp absorbs rounding that would take the share just past 1.
  if (distance > 1e-4f) p.pan = std::clamp(engine::Dot(to, camera.right()) / distance, -1.0f, 1.0f) * widest;
  return p;
}

void AudioEffects::OnFirstFrame() {
  std::vector<engine::Button*> buttons;
  for (const auto& root : scene().roots())
    if (root->IsAlive()) root->GetComponentsInChildren(buttons, true);
  // Clicks are attached before the test for a sound output, so they are logged on a silent host
  // too. Buttons created after this frame get none.
  for (engine::Button* b : buttons)
    b->onClick.Add(
        this, [this] { Start(Effect::Button, std::nullopt); }, this);

  const Platform& platform = Platform::Current();
  if (!platform.audible || !platform.audio || !scene().templates()) return;
  for (std::size_t i = 0; i < Count; ++i) {
    if (_clips[i].empty()) continue;
    std::string path = scene().templates()->FullPath(_clips[i].path);
    // The catch sits inside the loop, so a clip that fails to load silences its own effect and the
    // rest still load.
    try {
      // Brought to the mixer's rate once here, not by every source it is handed to.
      _loaded[i] = std::make_shared<const engine::AudioClip>(
          engine::AudioClip::LoadWav(path).Resampled(engine::AudioEngine::SampleRate));
    } catch (const engine::AudioError& e) {
      std::cerr << "inkderby: warning: " << e.what() << "; the " << Names[i] << " effect stays silent\n";
    }
  }
}

void AudioEffects::OnFrame() {
  const bool playing = InPlay();
  // Only the change from not playing to playing counts, so the launch sounds once for each time
  // play begins.
  if (playing && !_wasPlaying) Start(Effect::Launch, PlayerBodyPosition());
  _wasPlaying = playing;
}

void AudioEffects::Start(Effect effect, std::optional<engine::Vec3> where) {
  const auto i = static_cast<std::size_t>(effect);
  // The counters are cleared by the first start of a new frame, not by OnFrame, so the order in
  // which components run does not matter.
  if (const std::int64_t frame = scene().time().frame; frame != _frame) {
    _frame = frame;
    _started.fill(0);
  }
  if (_started[i] >= perFrame) return;
  ++_started[i];
  Placement p;
  if (where)
    if (const auto* camera = scene().GetService<engine::Camera>())
      p = Place(camera->transform(), *where, nearDistance, quietest, widest);
  // Logged before looking for a clip or a voice, so the log is the same with or without sound.
  // Starts over the perFrame limit have already returned and leave no entry.
  scene().log().Emit("sound",
                     {{"name", Names[i]}, {"volume", Hundredths(p.volume)}, {"pan", Hundredths(p.pan)}});
  if (!_loaded[i]) return;
  std::shared_ptr<engine::AudioSource> voice = FreeVoice();
  if (!voice) return;
  // The voice may still be playing another effect, so clip, volume and pan are all replaced before
  // it plays.
  voice->SetClip(_loaded[i]);
  voice->SetVolume(p.volume);
  voice->SetPan(p.pan);
  voice->Play();
}

// Prefers an idle voice, then a new one while the pool is below the limit, and only then takes a
// busy one. Of two voices at samples 9000 and 4000, the first gives way; the positions are
// comparable because the clips were all resampled to one rate.
std::shared_ptr<engine::AudioSource> AudioEffects::FreeVoice() {
  for (const auto& v : _voices)
    if (!v->IsPlaying()) return v;
  if (static_cast<int>(_voices.size()) < voices) {
    engine::AudioEngine* audio = Platform::Current().audio;
    if (!audio) return nullptr;
    auto v = audio->CreateSource();
    v->SetOutputGroup(audio->Mixer().FindGroup(group));
    _voices.push_back(v);
    return v;
  }
  // Every voice is busy: the one furthest into its sound gives way.
  return *std::max_element(_voices.begin(), _voices.end(),
                           [](const auto& a, const auto& b) { return a->TimeSamples() < b->TimeSamples(); });
}

}  // namespace game
