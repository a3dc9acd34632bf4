/*
 * Turns JSON template files into object trees in a Scene, and turns live scenes back into JSON for
 * dumps. Instantiate and Validate go through BuildTree, which reads a path from its JSON the first
 * time and writes the result down as a compiled plan that later calls replay. A JSON build creates
 * the whole tree, then resolves references, then checks it. Only afterwards does Instantiate run
 * OnCreate, so callbacks meet a complete tree. The library shares three stores keyed by relative
 * path: documents given in memory, parsed files and compiled plans.
 */
#include "engine/core/Template.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "engine/core/AssetError.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// Every level of nesting counts, a template reference or an inline child: a template that contains itself, or
// a file nested thousands deep, must fail with an error rather than recurse until the stack runs out. The
// shipped trees are a handful of levels deep.
constexpr int MaxNesting = 64;

// A missing key yields the fallback, but a key that is present must hold exactly three numbers;
// nothing is filled in for a short list.
Vec3 ReadVec3(const json& node, const char* key, Vec3 fallback, const std::string& file,
              const std::string& path) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number())
    throw AssetError(file, path + "/" + key, "expected [x, y, z]");
  // As for fields: a number past the float range would become infinite and reach the physics as such.
  float v[3];
  // The index goes into the error path: a bad y in the position of the first child is reported at
  // /children/0/position/1.
  for (size_t i = 0; i < 3; ++i)
    if (!ToFloat((*it)[i], v[i]))
      throw AssetError(file, path + "/" + key + "/" + std::to_string(i), "number out of range");
  return {v[0], v[1], v[2]};
}

// Only keys present in the node change the object. Build relies on this for a nested template's
// root, which passes through here twice: with layer 3 in the inner file and layer 5 on the node
// naming it, the second call leaves 5; without an outer layer, 3 stays.
void ApplyObjectFields(GameObject& obj, const json& node, const std::string& file, const std::string& path) {
  if (auto it = node.find("name"); it != node.end()) {
    if (!it->is_string()) throw AssetError(file, path + "/name", "expected a string");
    obj.SetName(it->get<std::string>());
  }
  if (auto it = node.find("layer"); it != node.end()) {
    // The range is tested as int64_t before the value is read as int, so a huge number cannot wrap
    // into 0 to 31. A number written 3.0 is not an integer to the JSON library and is refused.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
      throw AssetError(file, path + "/layer", "expected a layer from 0 to 31");
    obj.SetLayer(it->get<int>());
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (!it->is_boolean()) throw AssetError(file, path + "/active", "expected true or false");
    obj.SetActive(it->get<bool>());
  }
  Transform& t = obj.transform();
  t.SetLocalPosition(ReadVec3(node, "position", t.localPosition(), file, path));
  // Position and scale can fall back to the current value, but the fallback here is a default
  // Vec3. Without the test for the key, a node that gives no rotation would overwrite the one its
  // nested template had set.
  if (node.contains("rotation")) t.SetLocalEulerAngles(ReadVec3(node, "rotation", {}, file, path));
  t.SetLocalScale(ReadVec3(node, "scale", t.localScale(), file, path));
}

// A misspelt key becomes an error instead of being ignored. The two callers allow different keys:
// a node that names a template may not also list components or children.
void CheckKeys(const json& node, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& path) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok |= it.key() == a;
    if (!ok) throw AssetError(file, path + "/" + it.key(), "unknown object field \"" + it.key() + "\"");
  }
}

// Relies on CreateObject appending to the sibling list, so everything from index `before` on was
// made since that count was taken. Destroyed objects keep their place in the list until the end of
// the frame; meeting one again is harmless, since DestroyImmediate skips what is no longer alive.
void DiscardNewSiblings(Scene& scene, GameObject* parent, size_t before) {
  const auto& list = parent ? parent->children() : scene.roots();
  std::vector<GameObject*> added;
  for (size_t i = before; i < list.size(); ++i) added.push_back(list[i].get());
  for (GameObject* g : added) scene.DestroyImmediate(g);
}

// Points every reference read from the files at the new copies; AssetError for a missing target or component.
// Returns the object each one points at.
std::vector<GameObject*> ResolveReferences(const std::vector<PendingReference>& refs) {
  std::vector<GameObject*> targets;
  targets.reserve(refs.size());
  for (const auto& r : refs) {
    // A bare "@" is the scope root itself. Any other target loses its first character and the rest
    // is a path from the scope root, so "@Door/Handle" looks up "Door/Handle".
    GameObject* target = r.target == "@" ? r.scopeRoot : r.scopeRoot->FindPath(r.target.substr(1));
    if (!target) throw AssetError(r.file, r.jsonPath, "unresolved reference \"" + r.target + "\"");
    if (r.nth > 0 ? !r.setNth(target, r.nth) : !r.set(target))
      throw AssetError(
          r.file, r.jsonPath,
          "\"" + r.target + "\" has no " +
              (r.nth > 0 ? "component number " + std::to_string(r.nth) + " of type " : std::string()) +
              std::string(r.typeName) + (r.nth > 0 ? "" : " component"));
    // Targets keep the order of `refs`; Compile pairs the two lists by index.
    targets.push_back(target);
  }
  return targets;
}

// Writes down the tree just built and checked (objects in creation order, the components `created` in the
// same order, each reference as the index of its target). False when the tree is not laid out as expected.
bool Compile(GameObject& root, const std::vector<Component*>& created,
             const std::vector<PendingReference>& refs, const std::vector<GameObject*>& targets,
             CompiledTemplate& plan) {
  std::unordered_map<const GameObject*, uint32_t> index;
  // Walks the tree in the order Build created it, each object before its children. A root with
  // children A and B, where A has a child A1, is numbered root 0, A 1, A1 2, B 3, with parents -1,
  // 0, 1, 0. A parent therefore always has a lower index than its children.
  std::vector<std::pair<GameObject*, int32_t>> stack{{&root, -1}};
  uint32_t component = 0;
  while (!stack.empty()) {
    auto [o, parent] = stack.back();
    stack.pop_back();
    index[o] = uint32_t(plan.objects.size());
    CompiledTemplate::Object& p = plan.objects.emplace_back();
    p.parent = parent;
    p.name = o->name();
    p.layer = o->layer();
    p.active = o->activeSelf();
    // The pose is stored relative to the parent, so it does not depend on where this first copy
    // was placed.
    p.position = o->transform().localPosition();
    p.rotation = o->transform().localRotation();
    p.scale = o->transform().localScale();
    p.firstComponent = component;
    p.componentCount = uint32_t(o->components().size());
    // The components found on the objects must be the very ones Build attached, in the same order,
    // because the recorded fields are matched to them by position alone.
    for (const auto& c : o->components())
      if (component >= created.size() || created[component++] != c.get()) return false;
    const int32_t self = int32_t(plan.objects.size() - 1);
    // Children are pushed last to first so that the stack hands them back first to last.
    for (size_t i = o->children().size(); i-- > 0;) stack.emplace_back(o->children()[i].get(), self);
  }
  // Build has already filled plan.components through its `record` argument; there must be one
  // record for each component created.
  if (component != created.size() || plan.components.size() != created.size()) return false;
  for (size_t i = 0; i < refs.size(); ++i) {
    auto it = index.find(targets[i]);
    if (it == index.end()) return false;
    plan.references.push_back({it->second, refs[i].nth});
  }
  return true;
}

}  // namespace

// Remembers where each object and component was read, so that a check made after the whole build
// can still name the file and node at fault.
struct TemplateLibrary::Sites {
  struct Site {
    std::string file, path;
  };
  std::vector<Site> components;  // in the order of `created`
  // In creation order, with the file and node that set each pose last: a nested template's root is placed
  // by the node naming it.
  std::vector<std::pair<const GameObject*, Site>> objects;
};

namespace {
// Far enough for any arena, near enough that a position, a sum of positions or a fall from it stays a finite
// float: a body at 3e38 is inside the float range the file is read in, and then stopped the physics world.
constexpr float MaxCoordinate = 1e5f;
}  // namespace

// Must run after ResolveReferences, as CheckLinks is there to judge a component with its links in
// place. Stops at the first fault.
void TemplateLibrary::CheckBuilt(const std::vector<Component*>& created, const Sites& sites) {
  for (const auto& [obj, site] : sites.objects) {
    // This is the position in the world, not the local one: a child at x 60000 under an unrotated,
    // unscaled parent at x 60000 stands at 120000 and is refused, though each number alone is
    // within the limit.
    const Vec3 p = obj->transform().position();
    // The comparison is written as a negated "within the limit" so that NaN, which compares false
    // with everything, is refused too.
    for (float c : {p.x, p.y, p.z})
      if (!(std::fabs(c) <= MaxCoordinate)) {
        char at[96];
        std::snprintf(at, sizeof at, "[%g, %g, %g]", double(p.x), double(p.y), double(p.z));
        throw AssetError(site.file, site.path + "/position",
                         std::string("the object would stand at ") + at +
                             "; positions must stay within 100000 of the origin");
      }
  }
  for (size_t i = 0; i < created.size(); ++i)
    if (Component::LinkFault f = created[i]->CheckLinks(); !f.field.empty())
      throw AssetError(sites.components[i].file, sites.components[i].path + "/" + f.field, f.message);
}

TemplateLibrary::TemplateLibrary(std::string root, Given given)
    : root_(std::move(root)), given_(std::move(given)) {}

std::string TemplateLibrary::FullPath(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).string();
}

// Returns the reason for refusal, or an empty string when the path is acceptable. Absolute paths
// matter because joining one to root_ in FullPath would discard root_. Name and directory are
// tested apart since a Windows path such as "C:x" has only the first. Only a whole part equal to
// ".." counts: "a/../b.json" is refused, "a..b.json" is not.
std::string TemplateLibrary::OutsideRoot(const std::string& relative) {
  const std::filesystem::path p(relative);
  if (p.has_root_name() || p.has_root_directory()) return "an absolute path leaves the assets folder";
  // Any "..", not only those that climb past the root: a path is read the same way whatever links lie on
  // the way, and no asset needs one.
  for (const auto& part : p)
    if (part == "..") return "a path with \"..\" leaves the assets folder";
  return {};
}

// Given documents count as existing without a file. The error_code overload makes a failed lookup
// answer false instead of throwing.
bool TemplateLibrary::Exists(const std::string& relative) const {
  if (relative.empty()) return false;
  if (given_.count(relative)) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(relative), ec);
}

// The type is checked before the store, so a refused document leaves an earlier one in place.
// Assigning changes the entry that Get hands out by reference, so this must not be called while a
// build is reading that document.
void TemplateLibrary::Give(const std::string& relative, json document) {
  if (!document.is_object()) throw AssetError(relative, "", "a template must be a JSON object");
  given_[relative] = std::move(document);
  Forget(relative);
}

// Given documents win over parsed files, and the disk is read last. Build holds the returned
// reference while nested templates call Get again, so cache_ needs a container whose insertions
// leave existing elements in place. A failed read throws before anything is cached, and the next
// call tries again.
const json& TemplateLibrary::Get(const std::string& relative) const {
  if (auto it = given_.find(relative); it != given_.end()) return it->second;
  if (auto it = cache_.find(relative); it != cache_.end()) return it->second;
  if (!Exists(relative)) throw AssetError(relative, "", "template not found under " + root_);
  json j = ReadJsonFile(FullPath(relative), relative);
  if (!j.is_object()) throw AssetError(relative, "", "a template must be a JSON object");
  return cache_.emplace(relative, std::move(j)).first->second;
}

// Builds one node and, by recursion, everything below it. A null `scopeRoot` means the object made
// here starts a new reference scope. References are only collected in `refs`, since a target may
// be created later. An object's own components enter `created` before those of its children, an
// order that Compile, the sites and Instantiate all depend on.
GameObject& TemplateLibrary::Build(Scene& scene, const json& node, const std::string& file,
                                   const std::string& path, GameObject* parent, GameObject* scopeRoot,
                                   std::vector<PendingReference>& refs, std::vector<Component*>& created,
                                   int depth, std::vector<CompiledTemplate::Component>* record,
                                   Sites& sites) const {
  // The outermost node has depth 0, so depth 64 still passes and 65 throws, before an object is
  // created for that node.
  if (depth > MaxNesting)
    throw AssetError(file, path,
                     "objects nested too deeply (more than " + std::to_string(MaxNesting) +
                         " levels; does a template contain itself?)");
  if (!node.is_object()) throw AssetError(file, path, "expected an object");

  if (auto t = node.find("template"); t != node.end()) {
    // A nested template: its own file is the scope of its references; the outer node may override the pose.
    CheckKeys(node, {"template", "name", "layer", "active", "position", "rotation", "scale"}, file, path);
    if (!t->is_string()) throw AssetError(file, path + "/template", "expected a template path");
    std::string inner = t->get<std::string>();
    // Tested before Exists, so a path out of the folder is refused without asking the file system.
    if (std::string why = OutsideRoot(inner); !why.empty())
      throw AssetError(file, path + "/template", "\"" + inner + "\": " + why);
    if (!Exists(inner)) throw AssetError(file, path + "/template", "template \"" + inner + "\" not found");
    // The inner Build records its root before any descendant, so the root's entry will land at
    // this index, even through several nested references. An index is kept because the vector may
    // reallocate while it grows.
    const size_t rootSite = sites.objects.size();
    GameObject& obj =
        Build(scene, Get(inner), inner, "", parent, nullptr, refs, created, depth + 1, record, sites);
    ApplyObjectFields(obj, node, file, path);
    sites.objects[rootSite].second = {file, path};
    return obj;
  }

  CheckKeys(node, {"name", "layer", "active", "position", "rotation", "scale", "components", "children"},
            file, path);
  GameObject& obj = scene.CreateObject("GameObject", parent);
  ApplyObjectFields(obj, node, file, path);
  sites.objects.push_back({&obj, {file, path}});
  // Inline children inherit this scope, so "@" inside them still means the root of the file they
  // are written in.
  GameObject* scope = scopeRoot ? scopeRoot : &obj;

  if (auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array()) throw AssetError(file, path + "/components", "expected a list of components");
    for (size_t i = 0; i < comps->size(); ++i) {
      const json& cj = (*comps)[i];
      std::string cpath = path + "/components/" + std::to_string(i);
      if (!cj.is_object()) throw AssetError(file, cpath, "expected a component object");
      auto type = cj.find("type");
      if (type == cj.end() || !type->is_string())
        throw AssetError(file, cpath + "/type", "expected a type name");
      const auto* factory = ComponentRegistry::Find(type->get<std::string>());
      if (!factory)
        throw AssetError(file, cpath + "/type",
                         "unknown component type \"" + type->get<std::string>() + "\"");
      // OnCreate must wait: the fields are not read yet and references may point at objects that
      // do not exist. Instantiate runs it once the tree is complete.
      Component& c = obj.Attach((*factory)(), false);
      created.push_back(&c);
      sites.components.push_back({file, cpath});
      if (auto en = cj.find("enabled"); en != cj.end()) {
        if (!en->is_boolean()) throw AssetError(file, cpath + "/enabled", "expected true or false");
        c.SetEnabled(en->get<bool>());
      }
      JsonFieldReader reader(cj, file, cpath, this, &refs, scope);
      // These two keys are handled here and not by Describe, so the reader is told of them before
      // Finish.
      reader.Allow("type");
      reader.Allow("enabled");
      // The pointer leads into the last element of `record` and holds only until the next
      // emplace_back, which comes after this reader is done.
      if (record) reader.RecordInto(&record->emplace_back().fields);
      c.Describe(reader);
      reader.Finish(type->get<std::string>());
      if (record) {
        record->back().factory = factory;
        // Taken from the component after Describe, not from the JSON, so the plan also gets the
        // right value when the key is absent.
        record->back().enabled = c.enabled();
      }
    }
  }
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) throw AssetError(file, path + "/children", "expected a list of objects");
    for (size_t i = 0; i < children->size(); ++i)
      Build(scene, (*children)[i], file, path + "/children/" + std::to_string(i), &obj, scope, refs, created,
            depth + 1, record, sites);
  }
  return obj;
}

// The order matters: references need the whole tree, the checks need the references, and only a
// tree that passed both is written down. When Compile gives up, `*compile` is left untouched and
// the tree is still returned.
GameObject& TemplateLibrary::BuildChecked(Scene& scene, const std::string& path, GameObject* parent,
                                          std::vector<Component*>& created,
                                          std::unique_ptr<CompiledTemplate>* compile) const {
  std::vector<PendingReference> refs;
  auto plan = compile ? std::make_unique<CompiledTemplate>() : nullptr;
  Sites sites;
  GameObject& root = Build(scene, Get(path), path, "", parent, nullptr, refs, created, 0,
                           plan ? &plan->components : nullptr, sites);
  std::vector<GameObject*> targets = ResolveReferences(refs);
  CheckBuilt(created, sites);
  if (plan && Compile(root, created, refs, targets, *plan)) *compile = std::move(plan);
  return root;
}

// An entry in compiled_ has three states: absent means never built successfully, a plan means
// replay it, and null means read the JSON each time. A first build that throws adds no entry, so
// the next call starts afresh.
GameObject& TemplateLibrary::BuildTree(Scene& scene, const std::string& path, GameObject* parent,
                                       std::vector<Component*>& created) const {
  const size_t siblingsBefore = (parent ? parent->children() : scene.roots()).size();
  try {
    auto known = compiled_.find(path);
    if (known == compiled_.end()) {
      std::unique_ptr<CompiledTemplate> plan;
      GameObject& root = BuildChecked(scene, path, parent, created, &plan);
      compiled_.emplace(path, std::move(plan));  // null when the tree could not be written down
      return root;
    }
    if (known->second) {
      try {
        return known->second->Build(scene, parent, created);
      } catch (const PlanMismatch&) {
        // A Describe that visits other fields than it did the first time: read this one
        // from its JSON for good.
        DiscardNewSiblings(scene, parent, siblingsBefore);
        // The abandoned replay may have listed components that were just destroyed; left in, they
        // would precede those of the second build.
        created.clear();
        known->second.reset();
      }
    }
    return BuildChecked(scene, path, parent, created, nullptr);
  } catch (...) {
    // Nothing half-built stays in the scene; no OnCreate ran, so no OnDestroy runs either.
    DiscardNewSiblings(scene, parent, siblingsBefore);
    throw;
  }
}

// `beforeCreate` sees the finished tree with its references set, before any OnCreate has run,
// which makes it the place to hand over data that OnCreate needs.
GameObject& TemplateLibrary::Instantiate(Scene& scene, const TemplateRef& ref, GameObject* parent,
                                         const std::function<void(GameObject&)>& beforeCreate) const {
  std::vector<Component*> created;
  GameObject& root = BuildTree(scene, ref.path, parent, created);
  if (beforeCreate) beforeCreate(root);
  // An OnCreate may destroy components further down the list. Holding references instead of raw
  // pointers lets the loop skip those.
  std::vector<Ref<Component>> order(created.begin(), created.end());
  for (auto& c : order)
    if (Component* live = c.Get()) Scene::RunCreate(*live);
  return root;
}

GameObject& TemplateLibrary::Instantiate(Scene& scene, const TemplateRef& ref, Vec3 position, Quat rotation,
                                         GameObject* parent,
                                         const std::function<void(GameObject&)>& beforeCreate) const {
  // The pose is set before OnCreate, so components start from the final place rather than the
  // template's own. The caller's callback runs after it and may still move the root.
  return Instantiate(scene, ref, parent, [&](GameObject& root) {
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    if (beforeCreate) beforeCreate(root);
  });
}

// Builds the tree as a new root, lets `check` inspect it and destroys it again. No OnCreate runs,
// and so no OnDestroy either. A successful build also leaves its compiled entry behind for later
// Instantiate calls.
void TemplateLibrary::Validate(Scene& scene, const TemplateRef& ref,
                               const std::function<void(GameObject&)>& check) const {
  std::vector<Component*> created;
  const size_t siblingsBefore = scene.roots().size();
  GameObject& root = BuildTree(scene, ref.path, nullptr, created);
  try {
    if (check) check(root);
  } catch (...) {
    DiscardNewSiblings(scene, nullptr, siblingsBefore);
    throw;
  }
  scene.DestroyImmediate(&root);
}

namespace {

// Reads the template fields of a component without changing any of them.
class TemplateCollector final : public FieldVisitor {
 public:
  explicit TemplateCollector(std::vector<TemplateRef>& out) : out_(out) {}
  // A field holds either a single template or a list of them; other kinds match neither test and
  // are passed over. Empty references are dropped, duplicates are kept.
  void Value(std::string_view, FieldPtr field) override {
    if (auto* one = std::get_if<TemplateRef*>(&field); one && !(*one)->empty()) out_.push_back(**one);
    if (auto* list = std::get_if<std::vector<TemplateRef>*>(&field))
      for (const TemplateRef& r : **list)
        if (!r.empty()) out_.push_back(r);
  }
  void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
  void Reference(std::string_view, RefSlot) override {}
  void ReferenceList(std::string_view, RefListSlot) override {}
  // Visits the nested record with the same collector, so templates named inside it are found as
  // well.
  void Record(std::string_view, const std::function<void(FieldVisitor&)>& describe) override {
    describe(*this);
  }

 private:
  std::vector<TemplateRef>& out_;
};

// Lists an object's own templates before those of its children. The named templates are not
// opened, so what they name in turn is not included.
void CollectTemplates(GameObject& obj, TemplateCollector& collector) {
  for (const auto& c : obj.components())
    if (c->IsAlive()) c->Describe(collector);
  for (const auto& ch : obj.children())
    if (ch->IsAlive()) CollectTemplates(*ch, collector);
}

// The position written is the one in the world, whereas a template file gives it relative to the
// parent, and rotation and scale are left out; a dump is therefore not a template to load back.
// The ordered JSON type keeps keys as inserted, which holds their order steady between dumps.
void DumpObject(const GameObject& obj, nlohmann::ordered_json& out) {
  nlohmann::ordered_json o;
  o["name"] = obj.name();
  o["layer"] = obj.layer();
  o["active"] = obj.activeSelf();
  Vec3 p = obj.transform().position();
  o["position"] = {p.x, p.y, p.z};
  auto comps = nlohmann::ordered_json::array();
  for (const auto& c : obj.components()) {
    if (!c->IsAlive()) continue;
    nlohmann::ordered_json cj;
    std::string_view name = c->TypeName();
    const Component& comp = *c;
    // A component without a type name falls back to the typeid name of its dynamic type, whose
    // spelling depends on the compiler.
    cj["type"] = name.empty() ? std::string(typeid(comp).name()) : std::string(name);
    cj["enabled"] = c->enabled();
    JsonFieldWriter w(cj);
    c->Describe(w);
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  auto children = nlohmann::ordered_json::array();
  // emplace_back returns the new element, which the recursive call fills before the list can grow
  // again. Destroyed children still waiting to be freed are left out.
  for (const auto& ch : obj.children())
    if (ch->IsAlive()) DumpObject(*ch, children.emplace_back());
  o["children"] = std::move(children);
  out = std::move(o);
}

}  // namespace

std::vector<TemplateRef> NamedTemplates(GameObject& root) {
  std::vector<TemplateRef> out;
  TemplateCollector collector(out);
  CollectTemplates(root, collector);
  return out;
}

nlohmann::ordered_json DumpScene(const Scene& scene) {
  auto roots = nlohmann::ordered_json::array();
  for (const auto& r : scene.roots())
    if (r->IsAlive()) DumpObject(*r, roots.emplace_back());
  // Each inner pair begins with a string, so the JSON library reads the braces as an object and
  // not as a list of lists.
  return {{"frame", scene.time().frame}, {"t", scene.time().gameTime}, {"objects", roots}};
}

}  // namespace engine
