// Writes a live object tree back out as a template, so what was built in play can be authored data.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

/// The tree under `root` as a template that instantiates to the same objects, components, fields and
/// references. The root is written at the origin (whoever includes the file places it); everything below keeps
/// its local pose. Siblings of the same name are written as "Name", "Name 1", ... so each reference has one
/// target. Each component is written through its field description, the same one the loader reads.
/// `problems` receives what cannot be written faithfully: an unregistered component type, a reference to an
/// object outside the tree (written as null). A caller should not save a template that has problems.
nlohmann::ordered_json ExportTemplate(const GameObject& root, std::vector<std::string>& problems);

}  // namespace engine
