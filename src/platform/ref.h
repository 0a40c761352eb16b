#pragma once
// Safe handles to scene objects and components. Objects are owned by the scene and
// components by their object; a Ref<T> held in a field resolves to null once its target has
// been destroyed instead of dangling. Refs are for the main thread, like the scene itself.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform {

// Base of everything a Ref can point at: carries the token that dies with the object.
class Tracked {
 public:
  Tracked() : _alive(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<void> AliveToken() const { return _alive; }

 private:
  std::shared_ptr<char> _alive;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Implicit on purpose: `_field = object.Find<Text>()` stores a safe handle.
  Ref(T* target) : _target(target) {
    if (target) _token = static_cast<const Tracked*>(target)->AliveToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or null when none was set or it has been destroyed.
  T* Get() const { return _token.expired() ? nullptr : _target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* _target = nullptr;
  std::weak_ptr<void> _token;
};

}  // namespace Platform
