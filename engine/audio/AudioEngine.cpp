// Mixing of all sources through the group tree, with per-group meters.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibels.h"

namespace engine {
namespace {

// One pass over a group's bus: applies the group's gain, measures the result and adds it into the parent's
// bus (null for the root). The square sum runs in four lanes so the adds do not wait on each other; a block
// is at most a few thousand samples, far too few for the lanes' order to reach a float's digits.
AudioLevels GainMeasureSend(float* bus, std::size_t count, float gain, float* parent) {
  if (count == 0) return {};
  float peak[4] = {0, 0, 0, 0};
  double sum[4] = {0, 0, 0, 0};  // double: a long block of small samples would lose precision in float
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4)
    for (std::size_t k = 0; k < 4; ++k) {
      const float s = bus[i + k] * gain;
      bus[i + k] = s;
      peak[k] = std::max(peak[k], std::fabs(s));
      sum[k] += static_cast<double>(s) * s;
    }
  for (; i < count; ++i) {
    const float s = bus[i] * gain;
    bus[i] = s;
    peak[0] = std::max(peak[0], std::fabs(s));
    sum[0] += static_cast<double>(s) * s;
  }
  if (parent)
    for (std::size_t j = 0; j < count; ++j) parent[j] += bus[j];
  const float top = std::max(std::max(peak[0], peak[1]), std::max(peak[2], peak[3]));
  const double total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
  return {top, static_cast<float>(std::sqrt(total / static_cast<double>(count)))};
}

}  // namespace

AudioEngine::AudioEngine(AudioMixer mixer) : mixer_(std::move(mixer)), lock_(mixer_.lock_) {}

AudioEngine::~AudioEngine() = default;

std::shared_ptr<AudioSource> AudioEngine::CreateSource() {
  // Not make_shared: the constructor is private to the engine.
  std::shared_ptr<AudioSource> source(new AudioSource(lock_, &mixer_.Root()));
  std::lock_guard guard(*lock_);
  sources_.push_back(source);
  return source;
}

void AudioEngine::Mix(float* out, int frames) {
  if (frames <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames) * Channels;
  // Sources whose owners let go during this block are released after the lock, not under it.
  std::vector<std::shared_ptr<AudioSource>> released;
  {
    std::lock_guard guard(*lock_);
    auto& groups = mixer_.groups_;
    if (buses_.size() < groups.size()) {
      buses_.resize(groups.size());
      busHeld_.resize(groups.size(), 0);
    }
    // Only a bus that a playing source or a held child reached is cleared, scaled and measured: a silent one
    // is all zeros, reads 0 and 0 and sends nothing (a level waiting with no sound playing mixes nothing).
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (buses_[g].size() < count) buses_[g].resize(count);
      if (busHeld_[g]) std::fill(buses_[g].begin(), buses_[g].end(), 0.0f);
      busHeld_[g] = 0;
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      std::shared_ptr<AudioSource> source = sources_[i].lock();
      if (!source) continue;
      if (source->playing_ && source->playback_) {
        const std::size_t g = source->group_->Index();
        busHeld_[g] = 1;
        source->MixInto(buses_[g].data(), frames);
      }
      sources_[kept++] = sources_[i];
      if (source.use_count() == 1) released.push_back(std::move(source));
    }
    sources_.resize(kept);

    // Parents come before their children in the list, so walking it backwards finishes every child before its
    // parent reads it: the group gains along a chain multiply.
    for (std::size_t g = groups.size(); g-- > 0;) {
      AudioMixerGroup& group = *groups[g];
      if (!busHeld_[g]) {
        group.levels_ = {};
        continue;
      }
      float* parent = nullptr;
      if (group.parent_) {
        parent = buses_[group.parent_->Index()].data();
        busHeld_[group.parent_->Index()] = 1;
      }
      group.levels_ = GainMeasureSend(buses_[g].data(), count, DbToGain(group.volumeDb_), parent);
    }
    if (busHeld_[0]) {
      const float* master = buses_[0].data();
      for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(master[i], -1.0f, 1.0f);
    } else {
      std::fill_n(out, count, 0.0f);
    }
    framesMixed_ += frames;
  }
}

AudioLevels AudioEngine::LastLevels() const { return mixer_.Levels(mixer_.Root()); }

bool AudioEngine::GetGroupLevels(std::string_view group, AudioLevels& levels) const {
  const AudioMixerGroup* g = mixer_.FindGroup(group);
  if (!g) return false;
  levels = mixer_.Levels(*g);
  return true;
}

std::int64_t AudioEngine::FramesMixed() const {
  std::lock_guard guard(*lock_);
  return framesMixed_;
}

int AudioEngine::PlayingSourceCount() const {
  std::lock_guard guard(*lock_);
  int n = 0;
  for (const auto& weak : sources_) {
    if (auto source = weak.lock(); source && source->playing_) ++n;
  }
  return n;
}

}  // namespace engine
