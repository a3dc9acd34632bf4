// A mono buffer that voices are rendered into; a looping track wraps every tail round to its start.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

/// The tuned voices; each is a few partials with their own decays, shaped to sound soft on small speakers.
enum class Instrument {
  Mallet,  // marimba-like: a sine with two fast-fading inharmonic partials
  Lead,    // a soft square (odd partials, gently rolled off) with a late vibrato
  Bass,    // sine with a little second and third harmonic so it carries on phone speakers
  Pad,     // slow chorus of two detuned voices, for the chords under everything
  Bell,    // inharmonic partials that ring, for the jingle
};

/// Frequency in Hz of a MIDI note number (69 is A4, 440 Hz).
double MidiToHz(double note);

/// A mono float buffer of a fixed length. In a looping track anything that would sound past the end (a note's
/// tail, an echo) is added at the start instead, exactly as it would sound when the file repeats, so the loop
/// point has no seam. A one-shot track drops what falls past the end.
class Track {
 public:
  Track(int sampleRate, double seconds, bool loops);

  /// Adds one note starting at `start` seconds, held `length` seconds, then released by the voice's own tail.
  void AddNote(Instrument instrument, double start, double length, double hz, float gain);
  /// Percussion: a pitched-down sine thump, a short bright tick, and a noise-and-tone snap.
  void AddKick(double start, float gain);
  void AddHat(double start, float gain);
  void AddClap(double start, float gain);
  /// A rising filtered noise swell that ends at `start + length`.
  void AddRiser(double start, double length, float gain);
  /// A sine gliding from `fromHz` to `toHz` over `length` seconds (exponentially, as pitch is heard), fading
  /// by `decay` per second.
  void AddSweep(double start, double length, double fromHz, double toHz, double decay, float gain);
  /// Noise through a band around `hz` (`q` wide), fading by `decay` per second over `length` seconds;
  /// `seed` picks the hiss, so two bursts in one sound differ.
  void AddNoiseBurst(double start, double length, double hz, double q, double decay, float gain,
                     std::uint32_t seed);

  /// A feedback echo over the whole track: each repeat `delay` seconds later and `feedback` times as loud;
  /// `wet` scales what is added. In a looping track the echoes of the end ring on into the start.
  void Echo(double delay, float feedback, float wet);
  /// Adds `other` (of the same length) times `gain`.
  void Mix(const Track& other, float gain);
  /// Scales so that the loudest sample is `peak`.
  void Normalize(float peak);
  /// Fades the last `seconds` down to silence (for one-shots, so the file ends at zero).
  void FadeOut(double seconds);

  int SampleRate() const { return sampleRate_; }
  const std::vector<float>& Samples() const { return samples_; }

 private:
  void Add(std::int64_t index, float value);
  std::int64_t ToIndex(double seconds) const;

  int sampleRate_;
  bool loops_;
  std::vector<float> samples_;
};

}  // namespace soundgen
