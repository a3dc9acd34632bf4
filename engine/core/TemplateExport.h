// Writes a live object tree back out as a template, so what was built in play can be authored data.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The tree under `root` as a template that instantiates to the same objects, components, fields and
/// references. The root is written at the template's origin (whoever includes the file places it); `origin`
/// is the world point that becomes that origin, so the root's children are written at their pose relative to
/// it (the root must be unrotated and unscaled); everything further down keeps its local pose. Siblings of
/// the same name are written as "Name", "Name 1", ... so each reference has one target. Each component is
/// written through its field description, the same one the loader reads. `problems` receives what cannot be
/// written faithfully: an unregistered component type, a reference to an object outside the tree (written as
/// null). A caller should not save a template that has problems.
nlohmann::ordered_json ExportTemplate(const GameObject& root, Vec3 origin,
                                      std::vector<std::string>& problems);

}  // namespace engine
