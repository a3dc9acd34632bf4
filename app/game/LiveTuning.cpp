#include "app/game/LiveTuning.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "game/core/BootInstaller.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/ServiceLocator.h"

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* SceneFile = "scene.json";  // as GameHost boots it
}  // namespace

LiveTuning::LiveTuning(engine::Scene& scene, engine::TemplateLibrary& library, game::Config& live,
                       std::string configPath, std::function<void(game::Config&)> overrides)
    : scene_(scene),
      library_(library),
      live_(live),
      configPath_(std::move(configPath)),
      overrides_(std::move(overrides)),
      editor_(live, library.FullPath(configPath_), configPath_, &library),
      seen_(Scan()) {
  editor_.SetWriteThrough(
      [this](const std::string&, const std::function<void()>& write) { OwnWrite(configPath_, write); });
  // Every file as boot checked it, read now: a level or template the game has not built yet (the sphere
  // before the first stroke) would otherwise be read when first built, after a reload that refused it.
  for (const auto& [path, stamp] : seen_) {
    try {
      library_.Get(path);
    } catch (const std::exception&) {
      // Not a template (a file of another shape); boot read what it needs of it.
    }
  }
  // First, so every later handler of the start (the level build among them) reads the edited values.
  if (game::GameManager* gm = game::ServiceLocator::GameManager())
    gm->OnStart.AddFirst(this, [this] { editor_.ApplyPending(); });
}

LiveTuning::~LiveTuning() {
  if (game::GameManager* gm = game::ServiceLocator::GameManager()) gm->OnStart.Remove(this);
}

std::map<std::string, LiveTuning::Stamp> LiveTuning::Scan() const {
  // Every JSON file of the assets: levels, templates, enemies and the configuration all are, and a level may
  // name any of them. A few dozen files, so a look twice a second costs nothing worth caching.
  std::map<std::string, Stamp> out;
  std::error_code ec;
  const fs::path root(library_.root());
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    Stamp s{it->last_write_time(ec), it->file_size(ec)};
    if (!ec) out[fs::relative(it->path(), root, ec).generic_string()] = s;
  }
  return out;
}

void LiveTuning::OwnWrite(const std::string& relative, const std::function<void()>& write) {
  // Compared as whole looks before and after, so a file reached through a link, or under two names, is
  // covered as well as the one named.
  const std::map<std::string, Stamp> before = Scan();
  write();
  const std::map<std::string, Stamp> after = Scan();
  std::set<std::string> paths;
  for (const auto* look : {&before, &after})
    for (const auto& entry : *look) paths.insert(entry.first);
  for (const std::string& path : paths) {
    const auto seen = seen_.find(path);
    const auto was = before.find(path), now = after.find(path);
    const bool asSeen =
        seen == seen_.end() ? was == before.end() : was != before.end() && was->second == seen->second;
    if (!asSeen || unapplied_.count(path)) continue;  // changed by someone else first: still a change
    if (now == after.end())
      seen_.erase(path);
    else
      seen_[path] = now->second;
  }
  library_.Forget(relative);
}

bool LiveTuning::Poll() {
  std::map<std::string, Stamp> now = Scan();
  std::set<std::string> changed;
  for (const auto& [path, stamp] : now)
    if (auto it = seen_.find(path); it == seen_.end() || !(it->second == stamp)) changed.insert(path);
  for (const auto& [path, stamp] : seen_)
    if (!now.count(path)) changed.insert(path);
  seen_ = std::move(now);
  if (changed.empty()) return false;
  if (!refusal_.empty()) {
    // Said on the console and the terminal only: a line in the event log would be missing from the replay's.
    lastFailed_ = true;
    lastReport_ = nlohmann::json(std::vector<std::string>(changed.begin(), changed.end())).dump() +
                  " changed; not reloaded: " + refusal_;
    ++reports_;
    return true;
  }
  // Files that changed while a reload failed are still to be read again, whichever file is fixed next.
  unapplied_.insert(changed.begin(), changed.end());
  Reload();
  return true;
}

void LiveTuning::Reload() {
  const std::vector<std::string> files(unapplied_.begin(), unapplied_.end());
  std::optional<game::Config> loaded;
  // A library of its own reads every file as boot does; the live one keeps its parses until all is well, so
  // a restart of the running level still finds the files it was built from, and then takes the checked ones.
  engine::TemplateLibrary fresh(library_.root(), library_.given());
  try {
    if (unapplied_.count(configPath_)) {
      loaded = game::Config::Load(fresh.FullPath(configPath_), configPath_, &fresh);
      overrides_(*loaded);
    }
    // The scene is never built again while the game runs, but a broken one would stop the next start.
    game::BootInstaller::CheckAssets(scene_, loaded ? *loaded : editor_.pending(), fresh,
                                     unapplied_.count(SceneFile) ? SceneFile : "");
  } catch (const std::exception& e) {
    Report(files, e.what());
    return;
  }
  for (const std::string& f : files) library_.TakeFrom(fresh, f);
  unapplied_.clear();
  if (loaded) editor_.Reset(*loaded);
  Report(files, {});
  Restart();
}

void LiveTuning::Restart() {
  game::GameManager* gm = game::ServiceLocator::GameManager();
  game::SaveSystem* save = game::ServiceLocator::SaveSystem();
  if (!gm || !save) return;
  // A shorter list may no longer reach the level being played: the restart builds its last one instead.
  int& sortIndex = save->GetSaveData().LevelSortIndex;
  sortIndex = std::min(sortIndex, int(live_.LevelPrefabs.size()) - 1);
  try {
    // As the pause panel's restart: the game may stand still when the file changes.
    scene_.time().timeScale = 1;
    if (gm->OnRestart.HasHandlers()) gm->OnRestart.Raise();
  } catch (const std::exception& e) {
    Report({}, std::string("the rebuild failed: ") + e.what());
  }
}

void LiveTuning::Report(const std::vector<std::string>& files, const std::string& error) {
  lastFailed_ = !error.empty();
  nlohmann::json list = files;
  if (lastFailed_) {
    lastReport_ = error;
    scene_.log().Emit("reload", {{"files", list}, {"error", error}});
  } else {
    lastReport_ = "reloaded " + list.dump();
    scene_.log().Emit("reload", {{"files", list}});
  }
  ++reports_;
}

}  // namespace app
