// Sound source state and the per-source part of mixing.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

// Holds the playback state of one voice and adds its samples to a group's bus. Setters change
// clip, routing, gains and position under the shared audio lock, and the engine's mix calls
// `MixInto` once per block with that lock already held, so a change is heard from the next block
// on. Two clip pointers are kept: the one handed in, and one at the mixer's rate that all playback
// and position arithmetic uses. Position counts frames of the latter.
AudioSource::AudioSource(std::shared_ptr<std::mutex> lock, const AudioMixerGroup* root)
    : lock_(std::move(lock)), owner_(root->owner_), root_(root), group_(root) {}

// Resampling can be slow and the mixing thread needs the same lock for every block, so it happens
// first. If it throws, the source still has its old clip and state.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  std::shared_ptr<const AudioClip> playback = clip;
  if (clip && clip->SampleRate() != AudioEngine::SampleRate) {
    playback = std::make_shared<const AudioClip>(clip->Resampled(AudioEngine::SampleRate));
  }
  std::shared_ptr<const AudioClip> oldClip, oldPlayback;  // released after unlocking, not on the audio lock
  // Declared after the two old pointers, so it is destroyed before them and the lock is free when
  // they let go.
  std::lock_guard guard(*lock_);
  oldClip = std::exchange(clip_, std::move(clip));
  oldPlayback = std::exchange(playback_, std::move(playback));
  playing_ = false;
  position_ = 0;
}

std::shared_ptr<const AudioClip> AudioSource::Clip() const {
  std::lock_guard guard(*lock_);
  return clip_;
}

void AudioSource::SetOutputGroup(const AudioMixerGroup* group) {
  if (group && group->owner_ != owner_) {
    throw AudioError("AudioSource", "output group \"" + group->Name() + "\" belongs to another mixer");
  }
  std::lock_guard guard(*lock_);
  group_ = group ? group : root_;
}

const AudioMixerGroup* AudioSource::OutputGroup() const {
  std::lock_guard guard(*lock_);
  return group_;
}

void AudioSource::SetVolume(float volume) {
  // Checked before the clamp because every comparison with NaN is false: `std::clamp` would pass
  // it through and it would spoil the whole bus. Infinities clamp normally.
  if (std::isnan(volume)) throw AudioError("AudioSource", "volume is not a number");
  std::lock_guard guard(*lock_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Volume() const {
  std::lock_guard guard(*lock_);
  return volume_;
}

void AudioSource::SetPan(float pan) {
  if (std::isnan(pan)) throw AudioError("AudioSource", "pan is not a number");
  std::lock_guard guard(*lock_);
  pan_ = std::clamp(pan, -1.0f, 1.0f);
}

float AudioSource::Pan() const {
  std::lock_guard guard(*lock_);
  return pan_;
}

void AudioSource::SetLoop(bool loop) {
  std::lock_guard guard(*lock_);
  loop_ = loop;
}

bool AudioSource::Loop() const {
  std::lock_guard guard(*lock_);
  return loop_;
}

void AudioSource::SetPlayOnAwake(bool playOnAwake) {
  std::lock_guard guard(*lock_);
  playOnAwake_ = playOnAwake;
}

bool AudioSource::PlayOnAwake() const {
  std::lock_guard guard(*lock_);
  return playOnAwake_;
}

void AudioSource::Play() {
  std::lock_guard guard(*lock_);
  position_ = 0;
  playing_ = playback_ != nullptr;
}

void AudioSource::Stop() {
  std::lock_guard guard(*lock_);
  playing_ = false;
  position_ = 0;
}

bool AudioSource::IsPlaying() const {
  std::lock_guard guard(*lock_);
  return playing_;
}

std::int64_t AudioSource::TimeSamples() const {
  std::lock_guard guard(*lock_);
  return position_;
}

// Takes no lock itself: `TimeSamples` does, and a `std::mutex` must not be locked twice by one
// thread.
double AudioSource::Time() const { return static_cast<double>(TimeSamples()) / AudioEngine::SampleRate; }

void AudioSource::SetTimeSamples(std::int64_t frame) {
  std::lock_guard guard(*lock_);
  std::int64_t length = playback_ ? playback_->FrameCount() : 0;
  // The length itself is allowed: from there a looping source wraps to 0 in the next block and a
  // one-shot ends without adding a sample.
  position_ = std::clamp<std::int64_t>(frame, 0, length);
}

void AudioSource::MixInto(float* bus, int frames) {
  if (!playing_ || !playback_) return;
  const AudioClip& clip = *playback_;
  const std::int64_t length = clip.FrameCount();
  const bool stereo = clip.Channels() == 2;
  const float v = volume_;
  // Pan 0.5 gives left 0.5 and right 1; pan -1 gives left 1 and right 0.
  const float leftGain = std::min(1.0f, 1.0f - pan_), rightGain = std::min(1.0f, 1.0f + pan_);
  // Samples as the clip keeps them, each scaled to -1..1 on the way into the bus.
  auto mix = [&](const auto* samples, float scale) {
    const float left = v * scale * leftGain, right = v * scale * rightGain;
    int written = 0;
    while (written < frames) {
      if (position_ >= length) {
        // The zero-length test keeps an empty looping clip from spinning forever on runs of 0
        // frames.
        if (!loop_ || length == 0) {
          // A one-shot ends here; it reads as stopped and rewound, ready to play again.
          playing_ = false;
          position_ = 0;
          return;
        }
        position_ = 0;
      }
      // Copy the run up to the clip's end (or the block's end) in one tight loop.
      int run = static_cast<int>(std::min<std::int64_t>(frames - written, length - position_));
      float* out = bus + static_cast<std::ptrdiff_t>(written) * 2;
      if (stereo) {
        const auto* in = samples + position_ * 2;
        for (int i = 0; i < run; ++i) {
          out[2 * i] += static_cast<float>(in[2 * i]) * left;
          out[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * right;
        }
      } else {
        const auto* in = samples + position_;
        for (int i = 0; i < run; ++i) {
          const auto s = static_cast<float>(in[i]);
          out[2 * i] += s * left;
          out[2 * i + 1] += s * right;
        }
      }
      written += run;
      position_ += run;
    }
  };
  if (clip.Pcm16().empty())
    mix(clip.Floats().data(), 1.0f);
  else
    mix(clip.Pcm16().data(), AudioClip::Pcm16Scale);
  // The `return` inside the lambda leaves only the lambda, so a one-shot that ran out mid-block
  // arrives here already rewound.
  if (!playing_) return;
  // A one-shot that ends exactly on the block's last frame is over now, not one block later.
  if (!loop_ && position_ >= length) {
    playing_ = false;
    position_ = 0;
  }
}

}  // namespace engine
