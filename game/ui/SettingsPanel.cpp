/*
 * Turns slider moves and mute presses into player settings and keeps the panel's controls showing
 * what is in force. Sliders go through SetVolume and the mute button through ToggleMute; both pass
 * a whole changed copy to Change, which hands it to the store, the audio and the log. Change then
 * calls ShowSettings to move the sliders to the stored values, with _showing marking those moves
 * as not the player's. With no settings store the controls show the defaults and changes are
 * dropped.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "game/core/Audio.h"
#include "game/core/Platform.h"
#include "game/core/PlayerSettings.h"

namespace game {

namespace {

SettingsStore* Settings() { return Platform::Current().settings; }

PlayerSettings InForce() { return Settings() ? Settings()->Current() : PlayerSettings{}; }

}  // namespace

// Computes 1 + 0.5 * log10(position): at 0.5 that is about 1 - 0.15 = 0.85, which is -12 dB on the
// mixer's 80 dB span. The formula itself reaches 0 at 0.01, so the cutoff makes no jump, and the
// negated test also sends NaN to 0.
float SettingsPanel::LevelAt(float position) {
  if (!(position > 0.01f)) return 0;
  return std::clamp(1 + 0.5f * std::log10(std::min(position, 1.0f)), 0.0f, 1.0f);
}

// The inverse of LevelAt for levels above 0: level 0.5 gives 10 to the power -1, or 0.1. Positions
// up to 0.01 all became level 0, so they come back as 0.
float SettingsPanel::PositionOf(float level) {
  if (!(level > 0)) return 0;
  return std::pow(10.0f, 2 * (std::min(level, 1.0f) - 1));
}

void SettingsPanel::Describe(engine::FieldVisitor& v) {
  // Without any of these the panel could not be opened, changed or left.
  v.Field("_settingsButton", _settingsButton, engine::Required);
  v.Field("_panel", _panel, engine::Required);
  v.Field("_musicSlider", _musicSlider, engine::Required);
  v.Field("_effectsSlider", _effectsSlider, engine::Required);
  v.Field("_muteButton", _muteButton, engine::Required);
  v.Field("_muteLabel", _muteLabel);
  v.Field("_closeButton", _closeButton, engine::Required);
  v.Field("_startPlayButton", _startPlayButton);
  v.Field("_pausePanel", _pausePanel);
}

engine::Button* SettingsPanel::ButtonByName(std::string_view name) const {
  if (name == "settingsButton") return _settingsButton.Get();
  if (name == "muteButton") return _muteButton.Get();
  if (name == "settingsCloseButton") return _closeButton.Get();
  return nullptr;
}

void SettingsPanel::OnFirstFrame() {
  if (engine::Button* b = _settingsButton.Get())
    b->onClick.Add(
        this, [this] { Open(); }, this);
  if (engine::Button* b = _closeButton.Get())
    b->onClick.Add(
        this, [this] { Close(); }, this);
  if (engine::Button* b = _muteButton.Get())
    b->onClick.Add(
        this, [this] { ToggleMute(); }, this);
  if (engine::Slider* s = _musicSlider.Get())
    s->onValueChanged.Add(
        this, [this](float v) { SetVolume(&PlayerSettings::MusicVolume, v); }, this);
  if (engine::Slider* s = _effectsSlider.Get())
    s->onValueChanged.Add(
        this, [this](float v) { SetVolume(&PlayerSettings::EffectVolume, v); }, this);
  ShowSettings();
}

void SettingsPanel::OnFrame() {
  // Shown wherever a player stops to look: the start screen and the pause panel. Not logged: it follows
  // what the log already says about those.
  engine::Button* button = _settingsButton.Get();
  if (!button) return;
  auto shown = [](const engine::GameObject* o) { return o && o->activeInHierarchy(); };
  const bool open = shown(_panel.Get());
  const bool want = !open && (shown(_startPlayButton ? &_startPlayButton->gameObject() : nullptr) ||
                              shown(_pausePanel.Get()));
  if (button->gameObject().activeSelf() != want) button->gameObject().SetActive(want);
}

void SettingsPanel::Open() {
  if (!_panel) return;
  ShowSettings();
  _panel->SetActive(true);
  if (_settingsButton) _settingsButton->gameObject().SetActive(false);
  scene().log().Emit("ui", {{"control", "settingsPanel"}, {"active", true}});
}

void SettingsPanel::Close() {
  // Stored before the panel is looked at, so the settings are kept even when the panel is missing
  // or already closed.
  if (SettingsStore* store = Settings()) store->Store();
  if (!_panel || !_panel->activeSelf()) return;
  _panel->SetActive(false);
  scene().log().Emit("ui", {{"control", "settingsPanel"}, {"active", false}});
}

void SettingsPanel::ToggleMute() {
  PlayerSettings s = InForce();
  s.Muted = !s.Muted;
  Change(s);
  // A mute is meant at once and for good: kept even if the game is closed with the panel open.
  if (SettingsStore* store = Settings()) store->Store();
}

// The member pointer picks the volume to change, so both sliders share this path.
void SettingsPanel::SetVolume(float PlayerSettings::*volume, float value) {
  if (_showing) return;
  PlayerSettings s = InForce();
  s.*volume = LevelAt(value);
  Change(s);
}

void SettingsPanel::Change(const PlayerSettings& settings) {
  SettingsStore* store = Settings();
  if (!store) return;
  // A copy from before Set: if the store holds the same values afterwards, nothing is applied,
  // logged or shown.
  const PlayerSettings before = store->Current();
  store->Set(settings);
  if (store->Current() == before) return;
  if (Audio* audio = scene().FindFirst<Audio>()) audio->ApplySettings(store->Current());
  scene().log().Emit("settings", store->Current().LogFields());
  ShowSettings();
}

void SettingsPanel::ShowSettings() {
  const PlayerSettings s = InForce();
  _showing = true;
  if (engine::Slider* m = _musicSlider.Get()) m->SetValue(PositionOf(s.MusicVolume));
  if (engine::Slider* e = _effectsSlider.Get()) e->SetValue(PositionOf(s.EffectVolume));
  _showing = false;
  if (engine::Text* label = _muteLabel.Get()) label->text = s.Muted ? "Sound off" : "Sound on";
}

}  // namespace game
