// Note lists of the music and the jingle. Times are in beats; MIDI note numbers (60 is middle C).
#include "Compositions.h"

#include <array>

namespace soundgen {
namespace {

constexpr double Bpm = 160.0;
constexpr double Beat = 60.0 / Bpm;  // 0.375 s, a whole 18000 samples, so every eighth lands on a sample
constexpr int Bars = 8;
constexpr double BarBeats = 4.0;

struct Note {
  double beat;
  double beats;
  int midi;
};

struct Chord {
  int root;                // bass note
  std::array<int, 4> arp;  // mallet pattern notes: root, third, fifth, octave
  std::array<int, 3> pad;  // voicing of the pad, kept close so the chords move smoothly
};

// C, G, Am, F, twice. The arpeggio and pad stay in one register so the changes glide instead of jumping.
constexpr Chord Chords[4] = {
    {48, {60, 64, 67, 72}, {60, 64, 67}},
    {43, {59, 62, 67, 71}, {59, 62, 67}},
    {45, {57, 60, 64, 69}, {57, 60, 64}},
    {41, {57, 60, 65, 69}, {57, 60, 65}},
};

// The tune, two four-bar phrases; the last note (G) leads back to the opening E when the loop repeats.
constexpr Note Melody[] = {
    // Bar 1, C
    {0, 1, 76},
    {1, 0.5, 79},
    {1.5, 0.5, 76},
    {2, 1, 74},
    {3, 1, 72},
    // Bar 2, G
    {4, 1.5, 74},
    {5.5, 0.5, 71},
    {6, 1, 67},
    {7, 1, 74},
    // Bar 3, Am
    {8, 1, 72},
    {9, 1, 76},
    {10, 1.5, 81},
    {11.5, 0.5, 79},
    // Bar 4, F
    {12, 1, 77},
    {13, 0.5, 76},
    {13.5, 0.5, 74},
    {14, 2, 72},
    // Bar 5, C
    {16, 0.5, 76},
    {16.5, 0.5, 79},
    {17, 1, 84},
    {18, 0.5, 83},
    {18.5, 0.5, 79},
    {19, 1, 76},
    // Bar 6, G
    {20, 1, 74},
    {21, 1, 79},
    {22, 1, 83},
    {23, 0.5, 81},
    {23.5, 0.5, 79},
    // Bar 7, Am
    {24, 1, 81},
    {25, 1, 76},
    {26, 1, 72},
    {27, 1, 76},
    // Bar 8, F
    {28, 1.5, 77},
    {29.5, 0.5, 79},
    {30, 1, 81},
    {31, 1, 79},
};

// Mallet arpeggio over a bar, in eighths: indexes into Chord::arp.
constexpr int ArpPattern[8] = {0, 1, 2, 3, 2, 1, 0, 2};

double Sec(double beats) { return beats * Beat; }

}  // namespace

Track ComposeMusic() {
  const double length = Sec(Bars * BarBeats);
  Track lead(SampleRate, length, true), keys(SampleRate, length, true), pad(SampleRate, length, true),
      bass(SampleRate, length, true), drums(SampleRate, length, true);

  for (const Note& n : Melody) {
    // Notes are let go a little early so repeated pitches are heard as separate notes.
    lead.AddNote(Instrument::Lead, Sec(n.beat), Sec(n.beats) * 0.9, MidiToHz(n.midi), 1.0f);
  }
  lead.Echo(Sec(0.75), 0.3f, 0.35f);  // a dotted-eighth echo, the usual trick to widen a simple tune

  for (int bar = 0; bar < Bars; ++bar) {
    const Chord& chord = Chords[bar % 4];
    const double barStart = bar * BarBeats;
    for (int step = 0; step < 8; ++step) {
      float accent = step % 2 == 0 ? 1.0f : 0.7f;
      keys.AddNote(Instrument::Mallet, Sec(barStart + step * 0.5), Sec(0.5),
                   MidiToHz(chord.arp[static_cast<std::size_t>(ArpPattern[step])]), accent);
    }
    for (int note : chord.pad)
      pad.AddNote(Instrument::Pad, Sec(barStart), Sec(BarBeats) - 0.2, MidiToHz(note), 1.0f);

    // Bass: root held, a jump to the octave, the root again and the fifth leading on.
    const Note bassLine[] = {
        {0, 1.4, chord.root}, {1.5, 0.45, chord.root + 12}, {2, 0.9, chord.root}, {3, 0.9, chord.root + 7}};
    for (const Note& n : bassLine) {
      bass.AddNote(Instrument::Bass, Sec(barStart + n.beat), Sec(n.beats), MidiToHz(n.midi), 1.0f);
    }

    drums.AddKick(Sec(barStart), 1.0f);
    drums.AddKick(Sec(barStart + 2), 0.9f);
    if (bar % 2 == 1) drums.AddKick(Sec(barStart + 2.5), 0.6f);
    drums.AddClap(Sec(barStart + 1), 1.0f);
    drums.AddClap(Sec(barStart + 3), 1.0f);
    for (int eighth = 0; eighth < 8; ++eighth)
      drums.AddHat(Sec(barStart + eighth * 0.5), eighth % 2 ? 1.0f : 0.55f);
  }

  Track music(SampleRate, length, true);
  music.Mix(lead, 0.22f);
  music.Mix(keys, 0.14f);
  music.Mix(pad, 0.045f);
  music.Mix(bass, 0.24f);
  music.Mix(drums, 0.30f);
  music.Normalize(0.7f);  // about -3 dBFS, leaving room for the jingle on top
  return music;
}

Track ComposeJingle() {
  const double length = 1.6;
  Track jingle(SampleRate, length, false);
  jingle.AddRiser(0.0, 0.34, 0.5f);
  const double arpTimes[] = {0.0, 0.08, 0.16, 0.24};
  const int arpNotes[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i)
    jingle.AddNote(Instrument::Bell, arpTimes[i], 0.12, MidiToHz(arpNotes[i]), 0.55f);
  // The landing: top C over a full chord, a bass C and a kick under it.
  jingle.AddNote(Instrument::Bell, 0.34, 0.7, MidiToHz(84), 0.7f);
  for (int note : {72, 76, 79}) jingle.AddNote(Instrument::Mallet, 0.34, 0.8, MidiToHz(note), 0.45f);
  jingle.AddNote(Instrument::Pad, 0.30, 0.6, MidiToHz(60), 0.25f);
  jingle.AddNote(Instrument::Bass, 0.34, 0.5, MidiToHz(48), 0.6f);
  jingle.AddKick(0.34, 0.7f);
  // A sparkle of high notes ringing off.
  jingle.AddNote(Instrument::Bell, 0.50, 0.05, MidiToHz(88), 0.22f);
  jingle.AddNote(Instrument::Bell, 0.58, 0.05, MidiToHz(91), 0.18f);
  jingle.AddNote(Instrument::Bell, 0.66, 0.05, MidiToHz(96), 0.14f);
  jingle.Normalize(0.7f);
  jingle.FadeOut(0.35);
  return jingle;
}

}  // namespace soundgen
