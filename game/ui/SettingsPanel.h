// The sound settings: a panel with the music and effects volumes and mute, opened from the start screen and
// from the pause panel.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

struct PlayerSettings;

/// Binds the settings button (shown while the start screen's Start or the pause panel is up and the panel is
/// closed), the panel's two sliders, its mute button and its close button. A change is in force at once
/// through the Audio component and logged as a "settings" line; it is stored when the panel closes, and a
/// mute press is stored at once. The panel leaves the game's time as it found it: over the pause panel the
/// game stays paused.
class SettingsPanel : public engine::Component {
 public:
  void Describe(engine::FieldVisitor& v) override;
  void OnFirstFrame() override;
  void OnFrame() override;
  /// The panel's buttons by script name: "settingsButton", "muteButton", "settingsCloseButton".
  engine::Button* ButtonByName(std::string_view name) const;

  /// The sliders are heard as faders are: the mixer's level maps its 0..1 straight onto -80..0 dB, where
  /// half way would be all but silent, so a slider's position p sets the level whose loudness is p squared
  /// (-12 dB half way, -40 dB at a tenth, silence at the left end).
  static float LevelAt(float position);
  static float PositionOf(float level);

 private:
  void Open();
  void Close();
  void ToggleMute();
  void SetVolume(float PlayerSettings::*volume, float value);
  void Change(const PlayerSettings& settings);
  void ShowSettings();

  engine::Ref<engine::Button> _settingsButton;
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::Slider> _musicSlider;
  engine::Ref<engine::Slider> _effectsSlider;
  engine::Ref<engine::Button> _muteButton;
  engine::Ref<engine::Text> _muteLabel;
  engine::Ref<engine::Button> _closeButton;
  // Where the settings button shows: beside either of them.
  engine::Ref<engine::Button> _startPlayButton;
  engine::Ref<engine::GameObject> _pausePanel;
  bool _showing = false;  // the sliders are being set to the settings: not the player's change
};

}  // namespace game
