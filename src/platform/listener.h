#pragma once
// A listener of the event bus: a method of an object, or a plain function. Two listeners are
// equal when they are the same method of the same object (or the same function). The
// signature is the method's parameter list; `void()` for every event of the game.
// A listener on a scene component (or any Tracked object) that has been destroyed without
// being removed is skipped by broadcasts instead of being called on freed memory.
//
//   bus.AddListener(GameEvent::MUSIC_CHANGED, Listener::Of(this, &SoundManager::OnMusicChanged));
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/ref.h"

namespace Platform {

class Listener {
 public:
  template <class Obj, class C, class... Args>
  requires std::is_convertible_v<Obj*, C*>
  static Listener Of(Obj* object, void (C::*method)(Args...)) {
    std::weak_ptr<void> token;
    bool tracked = false;
    if constexpr (std::is_base_of_v<Tracked, Obj>) {
      if (object) token = static_cast<const Tracked*>(object)->AliveToken();
      tracked = true;
    }
    return Listener(std::make_shared<const Member<C, Args...>>(static_cast<C*>(object), method),
                    std::move(token), tracked);
  }
  template <class... Args>
  static Listener Of(void (*function)(Args...)) {
    return Listener(std::make_shared<const Free<Args...>>(function));
  }

  // The signature, e.g. `void()`; listeners of one event must all have the same one.
  std::type_index Signature() const { return _callable->Signature(); }
  std::string SignatureName() const { return _callable->Signature().name(); }
  bool Equals(const Listener& other) const { return _callable->Equals(*other._callable); }
  friend bool operator==(const Listener& a, const Listener& b) { return a.Equals(b); }

  // Whether its object has been destroyed (only known for Tracked objects).
  bool IsDead() const { return _tracked && _token.expired(); }

  // Calls the listener; false (and no call) when its signature is not void(Args...). A dead
  // listener is not called.
  template <class... Args>
  bool Invoke(Args... args) const {
    auto* typed = dynamic_cast<const Invoker<Args...>*>(_callable.get());
    if (!typed) return false;
    if (!IsDead()) typed->Call(args...);
    return true;
  }

 private:
  struct Callable {
    virtual ~Callable() = default;
    virtual std::type_index Signature() const = 0;
    virtual bool Equals(const Callable& other) const = 0;
  };
  template <class... Args>
  struct Invoker : Callable {
    virtual void Call(Args... args) const = 0;
    std::type_index Signature() const override { return typeid(void(Args...)); }
  };
  template <class C, class... Args>
  struct Member final : Invoker<Args...> {
    Member(C* o, void (C::*m)(Args...)) : object(o), method(m) {}
    void Call(Args... args) const override { (object->*method)(args...); }
    bool Equals(const Callable& other) const override {
      auto* o = dynamic_cast<const Member*>(&other);
      return o && o->object == object && o->method == method;
    }
    C* object;
    void (C::*method)(Args...);
  };
  template <class... Args>
  struct Free final : Invoker<Args...> {
    explicit Free(void (*f)(Args...)) : function(f) {}
    void Call(Args... args) const override { function(args...); }
    bool Equals(const Callable& other) const override {
      auto* o = dynamic_cast<const Free*>(&other);
      return o && o->function == function;
    }
    void (*function)(Args...);
  };

  explicit Listener(std::shared_ptr<const Callable> c, std::weak_ptr<void> token = {},
                    bool tracked = false)
      : _callable(std::move(c)), _token(std::move(token)), _tracked(tracked) {}
  std::shared_ptr<const Callable> _callable;
  std::weak_ptr<void> _token;
  bool _tracked = false;
};

}  // namespace Platform
