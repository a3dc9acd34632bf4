// One bus of the mixer tree: a named group with a volume, feeding its parent.
#pragma once

#include <cstddef>
#include <string>

#include "engine/audio/AudioLevels.h"

namespace engine {

class AudioMixer;

/// A node of an `AudioMixer`'s tree. The mixer owns its groups; a group lives, at a fixed address, as long as
/// its mixer (and so as long as the `AudioEngine` that owns the mixer), so sources and configuration may keep
/// `const AudioMixerGroup*`. The name and parent never change; the volume and the meter reading are read and
/// set through the mixer, which takes the audio lock for them.
class AudioMixerGroup {
 public:
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& Name() const { return name_; }
  /// The group this one feeds; null for the root ("Master").
  const AudioMixerGroup* Parent() const { return parent_; }
  /// Position in the mixer's list; a parent always comes before its children.
  std::size_t Index() const { return index_; }

 private:
  friend class AudioMixer;
  friend class AudioEngine;
  friend class AudioSource;
  AudioMixerGroup(std::string name, const AudioMixerGroup* parent, std::size_t index, const void* owner)
      : name_(std::move(name)), parent_(parent), index_(index), owner_(owner) {}

  std::string name_;
  const AudioMixerGroup* parent_;
  std::size_t index_;
  const void* owner_;  // identifies the mixer, so a group of another mixer is refused rather than misrouted
  float volumeDb_ = 0.0f;
  AudioLevels levels_;
};

}  // namespace engine
