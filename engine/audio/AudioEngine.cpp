// Mixing of all sources through the group tree, with per-group meters.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibels.h"

namespace engine {
namespace {

AudioLevels Measure(const float* samples, std::size_t count) {
  if (count == 0) return {};
  float peak = 0.0f;
  double sum = 0.0;  // double: a long block of small samples would lose precision in float
  for (std::size_t i = 0; i < count; ++i) {
    float a = std::fabs(samples[i]);
    peak = std::max(peak, a);
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return {peak, static_cast<float>(std::sqrt(sum / static_cast<double>(count)))};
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
    if (buses_.size() < groups.size()) buses_.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (buses_[g].size() < count) buses_[g].resize(count);
      std::fill_n(buses_[g].begin(), count, 0.0f);
    }

    std::size_t kept = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      std::shared_ptr<AudioSource> source = sources_[i].lock();
      if (!source) continue;
      source->MixInto(buses_[source->group_->Index()].data(), frames);
      sources_[kept++] = sources_[i];
      if (source.use_count() == 1) released.push_back(std::move(source));
    }
    sources_.resize(kept);

    // Parents come before their children in the list, so walking it backwards finishes every child before its
    // parent reads it: the group gains along a chain multiply.
    for (std::size_t g = groups.size(); g-- > 0;) {
      AudioMixerGroup& group = *groups[g];
      float* bus = buses_[g].data();
      float gain = DbToGain(group.volumeDb_);
      for (std::size_t i = 0; i < count; ++i) bus[i] *= gain;
      group.levels_ = Measure(bus, count);
      if (group.parent_) {
        float* parent = buses_[group.parent_->Index()].data();
        for (std::size_t i = 0; i < count; ++i) parent[i] += bus[i];
      }
    }
    const float* master = buses_[0].data();
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(master[i], -1.0f, 1.0f);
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
