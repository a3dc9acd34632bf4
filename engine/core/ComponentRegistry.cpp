/*
 * Keeps two maps in one shared table: name to factory for creating components, and type to name
 * for reporting them.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

ComponentRegistry::Tables& ComponentRegistry::Get() {
  // Built on the first call, so it exists however early a registration runs.
  static Tables t;
  return t;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
  auto& t = Get();
  // Copies the name, since the next line moves it away.
  t.names[type] = name;
  t.byName[std::move(name)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) {
  auto& t = Get();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

std::string_view ComponentRegistry::NameOf(std::type_index type) {
  auto& t = Get();
  auto it = t.names.find(type);
  return it == t.names.end() ? std::string_view{} : std::string_view(it->second);
}

// typeid yields the derived type here because Component is polymorphic.
std::string_view ComponentRegistry::NameOf(const Component& c) { return NameOf(std::type_index(typeid(c))); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Get().byName) out.push_back(k);
  return out;
}

}  // namespace engine
