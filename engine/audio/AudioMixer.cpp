// Mixer groups, exposed parameters and the JSON description of a mixer.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/AudioError.h"
#include "engine/audio/Decibels.h"

namespace engine {
namespace {

// Builds a tree of volume groups and sets or reads their decibel values, directly or through named
// parameters. A JSON description goes through the same AddGroup, SetGroupVolume and Expose calls
// as code does, after checks that can name the file and field at fault. Groups passed to the
// locked methods go through Own, which proves they belong here and gives back the mutable object.
// The mutex is not recursive, so a method that locks it calls only helpers that do not.
float ClampDb(float db) { return std::clamp(db, SilenceDb, MaxGroupDb); }

// Turns a misspelt key into an error instead of a silently ignored setting. With an empty path the
// message starts at the key itself; with path "groups[2]" and key "vol" it reads "groups[2].vol:
// unknown field".
void RejectUnknownFields(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                         const std::string& source, const std::string& path) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      throw AudioError(source, (path.empty() ? "" : path + ".") + key + ": unknown field");
    }
  }
}

}  // namespace

// The address of the heap-allocated mutex doubles as the mixer's identity in each group. It stays
// the same when the mixer is moved, which the address of the mixer itself would not.
AudioMixer::AudioMixer(std::string rootName) : lock_(std::make_shared<std::mutex>()) {
  if (rootName.empty()) throw AudioError("AudioMixer", "the root group needs a name");
  groups_.push_back(
      std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(rootName), nullptr, 0, lock_.get())));
}

// Moving hands over the unique_ptrs, not the groups, so parent pointers and the pointers in
// exposed_ stay valid. The source is left with a null lock_, so its locking methods can no longer
// be called.
AudioMixer::AudioMixer(AudioMixer&&) noexcept = default;
AudioMixer& AudioMixer::operator=(AudioMixer&&) noexcept = default;
AudioMixer::~AudioMixer() = default;

AudioMixer AudioMixer::FromJson(const nlohmann::json& d, const std::string& source) {
  if (!d.is_object()) throw AudioError(source, "a mixer description must be a JSON object");
  RejectUnknownFields(d, {"groups", "exposed"}, source, "");
  if (!d.contains("groups") || !d["groups"].is_array() || d["groups"].empty()) {
    throw AudioError(source, "groups: needs a non-empty array of groups");
  }
  const auto& groups = d["groups"];
  // Optional because the root's name is known only once the first entry has been read, and a mixer
  // cannot exist without a root.
  std::optional<AudioMixer> mixer;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& g = groups[i];
    std::string path = "groups[" + std::to_string(i) + "]";
    if (!g.is_object()) throw AudioError(source, path + ": must be an object");
    RejectUnknownFields(g, {"name", "parent", "volume"}, source, path);
    if (!g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty()) {
      throw AudioError(source, path + ".name: needs a non-empty text");
    }
    std::string name = g["name"].get<std::string>();
    bool hasParent = g.contains("parent");
    if (i == 0) {
      if (hasParent)
        throw AudioError(source, path + ".parent: the first group is the root and has no parent");
      mixer.emplace(name);
    } else {
      if (!hasParent || !g["parent"].is_string()) {
        throw AudioError(source, path + ".parent: needs the name of a group listed before it");
      }
      std::string parentName = g["parent"].get<std::string>();
      // Only the entries already read are in the mixer, so a forward reference fails here, and so
      // does a group that names itself as parent. This keeps the tree free of cycles.
      const AudioMixerGroup* parent = mixer->FindGroup(parentName);
      if (!parent)
        throw AudioError(source, path + ".parent: no group named \"" + parentName + "\" before it");
      // AddGroup refuses duplicates too, but its error could not name the file and the entry.
      if (mixer->FindGroup(name))
        throw AudioError(source, path + ".name: \"" + name + "\" is already a group");
      mixer->AddGroup(name, *parent);
    }
    if (g.contains("volume")) {
      const auto& v = g["volume"];
      if (!v.is_number() || !std::isfinite(v.get<double>())) {
        throw AudioError(source, path + ".volume: needs a number of decibels");
      }
      float db = v.get<float>();
      // A description is held to the range strictly, while the setters clamp: a volume of 25 is an
      // error here, but SetFloat with 25 stores 20.
      if (db < SilenceDb || db > MaxGroupDb) {
        throw AudioError(source, path + ".volume: " + v.dump() + " dB is outside -80..20");
      }
      mixer->SetGroupVolume(*mixer->FindGroup(name), db);
    }
  }
  // Read after all groups exist, so a parameter may point at any of them, and several parameters
  // may share one group.
  if (d.contains("exposed")) {
    const auto& exposed = d["exposed"];
    if (!exposed.is_object()) throw AudioError(source, "exposed: must map parameter names to group names");
    for (const auto& [param, target] : exposed.items()) {
      std::string path = "exposed." + param;
      if (!target.is_string()) throw AudioError(source, path + ": needs a group name");
      const AudioMixerGroup* group = mixer->FindGroup(target.get<std::string>());
      if (!group) throw AudioError(source, path + ": no group named \"" + target.get<std::string>() + "\"");
      mixer->Expose(param, *group);
    }
  }
  // The mixer is move-only and *mixer is an lvalue, so the move has to be spelled out.
  return std::move(*mixer);
}

AudioMixer AudioMixer::LoadFile(const std::filesystem::path& path) {
  std::string name = path.string();
  std::ifstream in(path);
  if (!in) throw AudioError(name, "cannot open the file");
  nlohmann::json d;
  try {
    d = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number such as 1e999
    throw AudioError(name, std::string("not valid JSON: ") + e.what());
  }
  // Kept outside the try block so that the AudioErrors of FromJson reach the caller with their own
  // field paths.
  return FromJson(d, name);
}

const AudioMixerGroup& AudioMixer::AddGroup(std::string name, const AudioMixerGroup& parent) {
  std::lock_guard guard(*lock_);
  if (name.empty()) throw AudioError("AudioMixer", "a group needs a name");
  // Called only for its check; a foreign parent throws before anything is added.
  Own(parent);
  for (const auto& g : groups_) {
    if (g->name_ == name) throw AudioError("AudioMixer", "\"" + name + "\" is already a group");
  }
  // The size before the push becomes the new group's index, so the third group gets 2. Own relies
  // on this match between index and position, so groups must not be reordered or removed.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(
      new AudioMixerGroup(std::move(name), &parent, groups_.size(), lock_.get())));
  return *groups_.back();
}

void AudioMixer::Expose(std::string name, const AudioMixerGroup& group) {
  std::lock_guard guard(*lock_);
  if (name.empty()) throw AudioError("AudioMixer", "an exposed parameter needs a name");
  // The right side of an assignment is evaluated first, so a foreign group throws before the map
  // gains an entry; otherwise a null target could be left behind for SetFloat to dereference.
  exposed_[std::move(name)] = &Own(group);
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  // Names and the list only change in AddGroup, on the thread that builds the mixer; no lock needed to read.
  for (const auto& g : groups_) {
    if (g->name_ == name) return g.get();
  }
  return nullptr;
}

std::vector<const AudioMixerGroup*> AudioMixer::Groups() const {
  std::vector<const AudioMixerGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::lock_guard guard(*lock_);
  std::vector<std::string> out;
  for (const auto& [name, group] : exposed_) out.push_back(name);
  return out;
}

bool AudioMixer::SetFloat(std::string_view name, float db) {
  // std::clamp lets NaN through, and a stored NaN would make every gain computed from this group
  // NaN. Infinities are accepted and end up at -80 or 20.
  if (std::isnan(db)) return false;
  std::lock_guard guard(*lock_);
  auto it = exposed_.find(name);
  if (it == exposed_.end()) return false;
  it->second->volumeDb_ = ClampDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
  std::lock_guard guard(*lock_);
  auto it = exposed_.find(name);
  if (it == exposed_.end()) return false;
  db = it->second->volumeDb_;
  return true;
}

void AudioMixer::SetGroupVolume(const AudioMixerGroup& group, float db) {
  // Tested before ownership, so NaN returns quietly even for a group of another mixer.
  if (std::isnan(db)) return;
  std::lock_guard guard(*lock_);
  Own(group).volumeDb_ = ClampDb(db);
}

float AudioMixer::GroupVolume(const AudioMixerGroup& group) const {
  std::lock_guard guard(*lock_);
  return Own(group).volumeDb_;
}

float AudioMixer::ChainGain(const AudioMixerGroup& group) const {
  std::lock_guard guard(*lock_);
  float gain = 1.0f;
  // Gains multiply where decibels would add: a group at -20 under a root at -20 gives 0.1 x 0.1 =
  // 0.01. A single group at -80 makes the whole product 0. Only the starting group needs the
  // ownership check, since AddGroup accepts parents from the same mixer only.
  for (const AudioMixerGroup* g = &Own(group); g; g = g->parent_) gain *= DbToGain(g->volumeDb_);
  return gain;
}

AudioLevels AudioMixer::Levels(const AudioMixerGroup& group) const {
  std::lock_guard guard(*lock_);
  return Own(group).levels_;
}

// Gets a mutable group from a const reference by looking it up in groups_, without a cast. The
// owner must be compared first: the index of a foreign group may be in range here and would pick
// an unrelated group.
AudioMixerGroup& AudioMixer::Own(const AudioMixerGroup& group) const {
  if (group.owner_ != lock_.get()) {
    throw AudioError("AudioMixer", "group \"" + group.name_ + "\" belongs to another mixer");
  }
  return *groups_[group.index_];
}

}  // namespace engine
