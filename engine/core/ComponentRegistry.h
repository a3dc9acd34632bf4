// Component types by name, so templates can say {"type": "GameManager"}.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

/// Filled once at start-up by each library's registration function; read-only afterwards.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register(std::string name) {
    Add(std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }
  static void Add(std::string name, std::type_index type, Factory factory);
  /// nullptr for an unknown name.
  static const Factory* Find(std::string_view name);
  static std::string_view NameOf(const Component& c);
  template <class T>
  static std::string_view NameOf() {
    return NameOf(std::type_index(typeid(T)));
  }
  static std::string_view NameOf(std::type_index type);
  static std::vector<std::string> Names();

 private:
  struct Tables {
    std::map<std::string, Factory, std::less<>> byName;
    std::map<std::type_index, std::string> names;
  };
  static Tables& Get();
};

}  // namespace engine
