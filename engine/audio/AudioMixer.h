// The mixer: a tree of groups under "Master", each with a volume in decibels, and the exposed parameters
// through which game code sets those volumes by name.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioLevels.h"
#include "engine/audio/AudioMixerGroup.h"

namespace engine {

/// Groups in a tree and named parameters bound to group volumes. A mixer starts with one root group, "Master"
/// unless a description names it otherwise; more groups are added under existing ones. Volumes, parameters
/// and meters take the audio lock (shared with the `AudioEngine` the mixer is moved into), so the main thread
/// may set them while the device thread mixes. Building the tree and looking groups up are main-thread calls.
/// Move-only: groups keep their addresses across the move; a moved-from mixer may only be destroyed.
class AudioMixer {
 public:
  /// A mixer with a root group named `rootName` and no exposed parameters.
  explicit AudioMixer(std::string rootName = "Master");
  AudioMixer(AudioMixer&&) noexcept;
  AudioMixer& operator=(AudioMixer&&) noexcept;
  ~AudioMixer();

  /// Builds a mixer from a description:
  ///   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -3}, ...],
  ///    "exposed": {"MusicVolume": "Music", ...}}
  /// The first group is the root and has no parent; every other names a parent listed before it. "volume" is
  /// in decibels (default 0). Throws `AudioError` naming `sourceName` and the offending field, e.g.
  /// "mixer.json: groups[2].parent: no group named \"Musc\" before it".
  static AudioMixer FromJson(const nlohmann::json& description, const std::string& sourceName);
  /// Reads a description file (see `FromJson`); errors name the file.
  static AudioMixer LoadFile(const std::filesystem::path& path);

  /// Adds a group under `parent` (a group of this mixer). Throws `AudioError` for an empty or duplicate name
  /// or a foreign parent. The returned group lives as long as the mixer.
  const AudioMixerGroup& AddGroup(std::string name, const AudioMixerGroup& parent);
  /// Binds the parameter `name` to the volume of `group`; a second call with the same name rebinds it.
  void Expose(std::string name, const AudioMixerGroup& group);

  const AudioMixerGroup& Root() const { return *groups_.front(); }
  /// The group of that name, or null.
  const AudioMixerGroup* FindGroup(std::string_view name) const;
  /// All groups, the root first and every parent before its children.
  std::vector<const AudioMixerGroup*> Groups() const;
  /// Names of the exposed parameters, sorted.
  std::vector<std::string> ExposedParameters() const;

  /// Sets the exposed parameter `name` to `db` decibels, clamped to SilenceDb..MaxGroupDb (-80..20).
  /// Returns false, changing nothing, for an unknown name or a value that is not a number.
  bool SetFloat(std::string_view name, float db);
  /// Reads the exposed parameter `name` into `db`; false (leaving `db` alone) for an unknown name.
  bool GetFloat(std::string_view name, float& db) const;

  /// Volume of one group in decibels, clamped as in `SetFloat`; NaN is ignored.
  void SetGroupVolume(const AudioMixerGroup& group, float db);
  float GroupVolume(const AudioMixerGroup& group) const;
  /// Linear gain from `group` to the output: the product of the gains of the group and all its ancestors.
  float ChainGain(const AudioMixerGroup& group) const;
  /// Meter of the group's output (after its own volume, before its parent's) over the last mixed block.
  AudioLevels Levels(const AudioMixerGroup& group) const;

 private:
  friend class AudioEngine;
  AudioMixerGroup& Own(const AudioMixerGroup& group) const;  // checks that `group` belongs to this mixer

  std::shared_ptr<std::mutex> lock_;  // shared with the engine and its sources: one lock for the whole graph
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, AudioMixerGroup*, std::less<>> exposed_;
};

}  // namespace engine
