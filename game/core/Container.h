// The injection container of the scene wiring: roles bound to single instances, and Construct injection.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Container;

/// A scene or template component with a Construct method: the container calls Inject before the
/// component's creation-time code runs, and Inject resolves the arguments and calls Construct.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void Inject(Container& container) = 0;
};

/// Hand-written wiring needs little of a container: bind a role to an instance, rebind it, resolve it,
/// own the plain services it built, and inject a freshly built object tree.
class Container {
 public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container();

  template <class T>
  void Bind(T* instance) {
    _bindings[std::type_index(typeid(T))] = instance;
  }
  /// Takes ownership of a plain service and binds it.
  template <class T>
  T& BindOwned(std::unique_ptr<T> instance) {
    T* p = instance.get();
    _owned.push_back(std::shared_ptr<void>(std::move(instance)));
    Bind<T>(p);
    return *p;
  }
  template <class T>
  T* TryResolve() const {
    auto it = _bindings.find(std::type_index(typeid(T)));
    return it == _bindings.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  T& Resolve() const {
    T* p = TryResolve<T>();
    if (!p) throw std::logic_error(std::string("no binding for ") + typeid(T).name());
    return *p;
  }
  /// Calls Inject on every IInjectable component of the tree, depth first in tree order.
  void InjectTree(engine::GameObject& root);

 private:
  std::unordered_map<std::type_index, void*> _bindings;
  std::vector<std::shared_ptr<void>> _owned;  // freed in reverse order of creation
};

}  // namespace game
