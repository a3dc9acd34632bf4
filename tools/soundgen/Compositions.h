// The game's two sounds, written as note lists and rendered into tracks.
#pragma once

#include "Track.h"

namespace soundgen {

inline constexpr int SampleRate = 48000;

/// The background tune: eight bars at 160 beats a minute (12 s) in C major, I-V-vi-IV twice, with mallet
/// arpeggios, a lead with echo, pad, bass and light drums. Made as a loop: it ends leading back into its
/// start.
Track ComposeMusic();
/// The start jingle: a bright rising arpeggio into a ringing C major chord, about 1.6 s, ending in silence.
Track ComposeJingle();

}  // namespace soundgen
