// The effects as layers of sweeps, noise bursts and notes. Each ends in silence, so a clip cut off by a
// louder one or by its own end never clicks.
#include "Effects.h"

namespace soundgen {
namespace {

Track Finish(Track t, float peak, double fade) {
  t.Normalize(peak);
  t.FadeOut(fade);
  return t;
}

// A crunch: a bright snap of noise over a short pop that drops in pitch.
Track SphereBreak() {
  Track t(EffectRate, 0.16, false);
  t.AddNoiseBurst(0.0, 0.12, 2600, 0.8, 38, 1.0f, 101);
  t.AddNoiseBurst(0.012, 0.1, 900, 1.2, 30, 0.7f, 102);
  t.AddSweep(0.0, 0.08, 900, 260, 30, 0.6f);
  return Finish(std::move(t), 0.8f, 0.03);
}

// A boom: a deep falling thump, a burst of low rumble and a crack on top.
Track CoreKill() {
  Track t(EffectRate, 0.5, false);
  t.AddSweep(0.0, 0.45, 130, 38, 6, 1.0f);
  t.AddNoiseBurst(0.0, 0.4, 260, 0.6, 7, 1.4f, 201);
  t.AddNoiseBurst(0.0, 0.08, 3000, 0.9, 45, 0.6f, 202);
  return Finish(std::move(t), 0.85f, 0.12);
}

// A clunk, then the wheel's metal ringing as it rolls away.
Track WheelLost() {
  Track t(EffectRate, 0.34, false);
  t.AddSweep(0.0, 0.12, 170, 70, 20, 0.9f);
  t.AddNoiseBurst(0.0, 0.05, 1200, 1.0, 50, 0.5f, 301);
  t.AddNote(Instrument::Bell, 0.02, 0.05, MidiToHz(69), 0.35f);
  t.AddNote(Instrument::Bell, 0.13, 0.04, MidiToHz(66), 0.22f);
  return Finish(std::move(t), 0.75f, 0.08);
}

// A sizzle: high hiss swelling and fading, with a few crackles.
Track LavaBurn() {
  Track t(EffectRate, 0.42, false);
  t.AddNoiseBurst(0.0, 0.42, 5200, 0.7, 5, 0.9f, 401);
  t.AddNoiseBurst(0.0, 0.3, 1800, 1.5, 9, 0.5f, 402);
  const double crackles[] = {0.03, 0.09, 0.17, 0.24};
  for (int i = 0; i < 4; ++i)
    t.AddNoiseBurst(crackles[i], 0.02, 3500, 2.0, 150, 1.2f, 410u + static_cast<unsigned>(i));
  return Finish(std::move(t), 0.7f, 0.15);
}

// A gulp: a tone sucked down in pitch with a wobble of noise under it.
Track DestroyerSwallow() {
  Track t(EffectRate, 0.3, false);
  t.AddSweep(0.0, 0.26, 720, 110, 6, 1.0f);
  t.AddSweep(0.0, 0.26, 1080, 165, 10, 0.3f);
  t.AddNoiseBurst(0.0, 0.2, 500, 1.5, 12, 0.4f, 501);
  return Finish(std::move(t), 0.75f, 0.06);
}

// The drop: a short whoosh falling onto a soft thud of wheels meeting the ground.
Track Launch() {
  Track t(EffectRate, 0.36, false);
  t.AddNoiseBurst(0.0, 0.12, 1400, 0.7, 4, 0.35f, 601);
  t.AddSweep(0.0, 0.1, 600, 300, 4, 0.2f);
  t.AddSweep(0.1, 0.24, 110, 45, 14, 1.0f);
  t.AddNoiseBurst(0.1, 0.08, 400, 0.8, 40, 0.6f, 602);
  return Finish(std::move(t), 0.75f, 0.08);
}

// A soft click for every button.
Track Button() {
  Track t(EffectRate, 0.05, false);
  t.AddSweep(0.0, 0.045, 1500, 1100, 70, 1.0f);
  t.AddNoiseBurst(0.0, 0.01, 4000, 1.0, 300, 0.3f, 701);
  return Finish(std::move(t), 0.6f, 0.015);
}

// Rising to a bright major chord.
Track Win() {
  Track t(EffectRate, 0.72, false);
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) t.AddNote(Instrument::Bell, 0.07 * i, 0.08, MidiToHz(notes[i]), 0.6f);
  t.AddNote(Instrument::Bell, 0.21, 0.35, MidiToHz(84), 0.7f);
  for (int note : {64, 67, 72}) t.AddNote(Instrument::Mallet, 0.21, 0.35, MidiToHz(note), 0.4f);
  t.AddNote(Instrument::Bass, 0.21, 0.3, MidiToHz(48), 0.5f);
  return Finish(std::move(t), 0.7f, 0.2);
}

// Falling through a minor triad to a low, dull note.
Track Lose() {
  Track t(EffectRate, 0.72, false);
  const int notes[] = {67, 63, 60};
  for (int i = 0; i < 3; ++i) t.AddNote(Instrument::Mallet, 0.12 * i, 0.12, MidiToHz(notes[i]), 0.7f);
  t.AddSweep(0.36, 0.34, MidiToHz(55), MidiToHz(52), 3, 0.45f);
  t.AddNote(Instrument::Bass, 0.36, 0.3, MidiToHz(43), 0.6f);
  return Finish(std::move(t), 0.7f, 0.2);
}

}  // namespace

std::vector<Sound> ComposeEffects() {
  std::vector<Sound> effects;
  effects.push_back({"sphere_break.wav", SphereBreak()});
  effects.push_back({"core_kill.wav", CoreKill()});
  effects.push_back({"wheel_lost.wav", WheelLost()});
  effects.push_back({"lava_burn.wav", LavaBurn()});
  effects.push_back({"destroyer_swallow.wav", DestroyerSwallow()});
  effects.push_back({"launch.wav", Launch()});
  effects.push_back({"button.wav", Button()});
  effects.push_back({"win.wav", Win()});
  effects.push_back({"lose.wav", Lose()});
  return effects;
}

}  // namespace soundgen
