// The short sounds of the fight and the interface, each a few hundredths to a few tenths of a second.
#pragma once

#include <string>
#include <vector>

#include "Track.h"

namespace soundgen {

/// Effects are small files the browser downloads too: 16 kHz keeps them a few kilobytes, and phone speakers
/// give little above 8 kHz anyway.
inline constexpr int EffectRate = 16000;

struct Sound {
  std::string file;  // under assets/sounds/
  Track track;
};

/// Every effect, in a fixed order: sphere_break (a lance through a sphere), core_kill, wheel_lost, lava_burn,
/// destroyer_swallow, launch (the vehicle dropping onto its wheels), button, win and lose (the result
/// stings).
std::vector<Sound> ComposeEffects();

}  // namespace soundgen
