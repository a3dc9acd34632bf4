// A meter reading of one mixed block: what headless tests and the console look at instead of a speaker.
#pragma once

namespace engine {

/// Peak and RMS of the samples of one mixed block (every channel of every frame), as linear amplitudes.
/// A full-scale sine reads peak 1 and RMS 1/sqrt(2); silence, or a block that was never mixed, reads 0 and 0.
struct AudioLevels {
  float peak = 0.0f;
  float rms = 0.0f;
};

}  // namespace engine
