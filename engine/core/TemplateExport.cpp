/*
 * Writes a live object tree as template JSON in two passes. The first gives each living object
 * under the root a name unique among its siblings and an "@" path; the second writes the objects
 * recursively, looking both up. Naming has to finish first, because a component may refer to an
 * object that is written later.
 */
#include "engine/core/TemplateExport.h"

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Written through the field writer, so poses get the same shortest-decimal form as every field.
Json Vec(Vec3 v) {
  Json out;
  JsonFieldWriter(out).Value("v", &v);
  return out["v"];
}

// Every object's reference text relative to the root, with sibling names made unique first.
void NameTree(const GameObject& obj, const std::string& path, std::map<const GameObject*, std::string>& paths,
              std::map<const GameObject*, std::string>& names) {
  std::set<std::string> taken;
  for (const auto& ch : obj.children()) {
    if (!ch->IsAlive()) continue;
    std::string name = ch->name();
    // The counter is appended to the original name until one is free: three children called
    // "Wheel" become "Wheel", "Wheel 1" and "Wheel 2". Names are compared among siblings only,
    // since the parent's path already separates cousins.
    for (int n = 1; !taken.insert(name).second; ++n) name = ch->name() + " " + std::to_string(n);
    names[ch.get()] = name;
    std::string childPath = path.empty() ? name : path + "/" + name;
    paths[ch.get()] = "@" + childPath;
    NameTree(*ch, childPath, paths, names);
  }
}

Json WriteObject(const GameObject& obj, const std::string& name, bool isRoot, Vec3 shift,
                 const std::map<const GameObject*, std::string>& paths,
                 const std::map<const GameObject*, std::string>& names, std::vector<std::string>& problems) {
  Json o;
  o["name"] = name;
  o["layer"] = obj.layer();
  if (!obj.activeSelf()) o["active"] = false;
  const Transform& t = obj.transform();
  // The root is written at zero, so its offset from the origin moves into its direct children.
  // With the root at (5,0,0) and the origin at (3,0,0) the shift is (2,0,0), and a child at local
  // (1,0,0) is written at (3,0,0).
  o["position"] = isRoot ? Vec({}) : Vec(t.localPosition() + shift);
  o["rotation"] = isRoot ? Vec({}) : Vec(t.localEulerAngles());
  if (!isRoot && !(t.localScale() == Vec3{1, 1, 1})) o["scale"] = Vec(t.localScale());
  std::string where = isRoot ? name : paths.at(&obj).substr(1);
  JsonFieldWriter::PathOf pathOf = [&paths](const GameObject& g) -> std::optional<std::string> {
    auto it = paths.find(&g);
    if (it == paths.end()) return std::nullopt;
    return it->second;
  };
  Json comps = Json::array();
  for (const auto& c : obj.components()) {
    if (!c->IsAlive()) continue;
    Json cj;
    std::string type(c->TypeName());
    if (type.empty()) {
      // The component is left out of the output, but the rest of the tree is still written, so one
      // export collects all its problems.
      problems.push_back(where + ": a component of an unregistered type cannot be written");
      continue;
    }
    cj["type"] = type;
    cj["enabled"] = c->enabled();
    JsonFieldWriter w(cj, false, pathOf, [&](std::string_view field) {
      problems.push_back(where + "/" + type + "/" + std::string(field) +
                         ": refers to an object outside the tree");
    });
    c->Describe(w);
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  Json children = Json::array();
  // Deeper levels get a zero shift, since their positions are relative to a parent that has
  // already moved. The living-only test must match the one in NameTree, or at() would throw.
  for (const auto& ch : obj.children())
    if (ch->IsAlive())
      children.push_back(
          WriteObject(*ch, names.at(ch.get()), false, isRoot ? shift : Vec3{}, paths, names, problems));
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

}  // namespace

Json ExportTemplate(const GameObject& root, Vec3 origin, std::vector<std::string>& problems) {
  // The root needs a path so that references to it resolve to "@"; its name is passed directly
  // instead.
  std::map<const GameObject*, std::string> paths{{&root, "@"}}, names;
  NameTree(root, "", paths, names);
  return WriteObject(root, root.name(), true, root.transform().position() - origin, paths, names, problems);
}

}  // namespace engine
