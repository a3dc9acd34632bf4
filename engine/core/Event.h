// Multicast event: the way subsystems talk to each other.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Handlers run in the order added, on the raiser's stack. A handler added or removed while the event is
/// being raised takes effect from the next raise (each raise works on the list as it stood when it began).
/// Raising with no handlers does nothing; raising from inside a handler is allowed.
/// A handler whose subscriber is a scene object is skipped and dropped once that object is destroyed,
/// so a subscription never outlives its subscriber.
template <class... Args>
class Event {
 public:
  /// Adds `method` of `subscriber`; the pair is the handler's identity for Remove.
  template <class C>
  void Add(C* subscriber, void (C::*method)(Args...)) {
    Handler h = Make(subscriber, method);
    h.call = [subscriber, method](Args... a) { (subscriber->*method)(a...); };
    Mutate([&](std::vector<Handler>& v) { v.push_back(std::move(h)); });
  }
  /// Removes the last handler added with this subscriber and method, if any.
  template <class C>
  void Remove(C* subscriber, void (C::*method)(Args...)) {
    Handler key = Make(subscriber, method);
    Mutate([&](std::vector<Handler>& v) {
      for (size_t i = v.size(); i-- > 0;)
        if (v[i].SameAs(key)) {
          v.erase(v.begin() + long(i));
          return;
        }
    });
  }
  /// A free handler; `tag` is its identity (any address the caller owns), `owner` optional lifetime.
  void Add(const void* tag, std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Handler h;
    h.subscriber = tag;
    h.ownerId = owner ? owner->Id() : ObjectId{};
    h.call = std::move(fn);
    Mutate([&](std::vector<Handler>& v) { v.push_back(std::move(h)); });
  }
  /// As Add, but ahead of every handler already added: for a handler that must see the raise before the rest.
  void AddFirst(const void* tag, std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Add(tag, std::move(fn), owner);
    Mutate([](std::vector<Handler>& v) { std::rotate(v.begin(), v.end() - 1, v.end()); });
  }
  void Remove(const void* tag) {
    Mutate([&](std::vector<Handler>& v) {
      for (size_t i = v.size(); i-- > 0;)
        if (v[i].subscriber == tag && !v[i].method) {
          v.erase(v.begin() + long(i));
          return;
        }
    });
  }

  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
    if (!snapshot) return;
    for (const Handler& h : *snapshot) {
      if (h.ownerId && !ObjectRegistry::Resolve(h.ownerId)) continue;
      h.call(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  /// Live handlers (subscribers that still exist).
  size_t HandlerCount() const {
    size_t n = 0;
    if (handlers_)
      for (const Handler& h : *handlers_) n += !h.ownerId || ObjectRegistry::Resolve(h.ownerId);
    return n;
  }
  bool HasHandlers() const { return HandlerCount() > 0; }
  void Clear() { handlers_.reset(); }

 private:
  struct Handler {
    const void* subscriber = nullptr;
    ObjectId ownerId{};
    const std::type_info* method = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};
    std::function<void(Args...)> call;
    bool SameAs(const Handler& o) const {
      return subscriber == o.subscriber && method && o.method && *method == *o.method &&
             methodBytes == o.methodBytes;
    }
  };

  template <class C>
  static Handler Make(C* subscriber, void (C::*method)(Args...)) {
    Handler h;
    h.subscriber = subscriber;
    if constexpr (std::is_base_of_v<Object, C>) h.ownerId = static_cast<const Object*>(subscriber)->Id();
    using M = void (C::*)(Args...);
    static_assert(sizeof(M) <= sizeof(h.methodBytes));
    h.method = &typeid(M);
    std::memcpy(h.methodBytes.data(), &method, sizeof(M));
    return h;
  }

  // Copy on write: a raise in progress keeps its own snapshot.
  template <class F>
  void Mutate(F&& f) {
    auto next = std::make_shared<std::vector<Handler>>();
    if (handlers_) {
      next->reserve(handlers_->size() + 1);
      for (const Handler& h : *handlers_)
        if (!h.ownerId || ObjectRegistry::Resolve(h.ownerId)) next->push_back(h);
    }
    f(*next);
    handlers_ = std::move(next);
  }

  std::shared_ptr<const std::vector<Handler>> handlers_;
};

/// Adds (`on`) or removes each (event, method) pair of `table` for `subscriber`, in the table's order: one
/// list serves both directions, so a subscription and its removal cannot drift apart.
template <class C, class Table>
void SubscribeEach(bool on, C* subscriber, const Table& table) {
  for (const auto& [event, method] : table) {
    if (on)
      event->Add(subscriber, method);
    else
      event->Remove(subscriber, method);
  }
}

}  // namespace engine
