#pragma once
// The event bus: a table from event name to the listeners added for it, in the order added.
// Instance() is the one table of the process; it survives every scene change. Separate
// EventBus objects are for tests.
//
// Rules:
//  - AddListener gives the event an entry if it has none and appends the listener. A listener
//    whose signature differs from those already held raises ListenerError.
//  - RemoveListener on an event without an entry raises ListenerError; otherwise it removes the
//    equal listener (one not held changes nothing); the entry goes with its last listener.
//  - Broadcast calls the listeners held when it begins, at once, on the caller's thread, in
//    order. An exception from one reaches the caller and the later ones are not called.
//    In mode DontRequireListener an event without an entry does nothing; in RequireListener
//    (the default when no mode is named) it raises BroadcastError. Broadcasting arguments
//    that do not match the held listeners' signature raises BroadcastError.
// Thread-safety: the table is guarded by a lock; listeners run outside it, so a listener may
// add or remove listeners (the running broadcast keeps its snapshot).
#include <cstddef>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/listener.h"

namespace Platform {

enum class BroadcastMode { DontRequireListener = 0, RequireListener = 1 };

class EventBusError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
class ListenerError : public EventBusError {
 public:
  using EventBusError::EventBusError;
};
class BroadcastError : public EventBusError {
 public:
  using EventBusError::EventBusError;
};

class EventBus {
 public:
  static EventBus& Instance();

  void AddListener(std::string_view event, Listener listener);
  void RemoveListener(std::string_view event, const Listener& listener);

  void Broadcast(std::string_view event, BroadcastMode mode = BroadcastMode::RequireListener) {
    Send(
        event, mode, [](const Listener& l) { return l.Invoke<>(); }, typeid(void()).name());
  }
  template <class Arg>
  void Broadcast(std::string_view event, Arg arg,
                 BroadcastMode mode = BroadcastMode::RequireListener) {
    Send(
        event, mode, [&arg](const Listener& l) { return l.Invoke<Arg>(arg); },
        typeid(void(Arg)).name());
  }

  bool HasEntry(std::string_view event) const;
  std::size_t ListenerCount(std::string_view event) const;
  // Empties the table: for test fixtures, between tests.
  void Clear();

 private:
  template <class Call>
  void Send(std::string_view event, BroadcastMode mode, const Call& call, const char* signature) {
    std::vector<Listener> held = Snapshot(event, mode);
    for (const Listener& l : held)
      if (!call(l)) ThrowSignatureMismatch(event, l, signature);
  }
  std::vector<Listener> Snapshot(std::string_view event, BroadcastMode mode) const;
  [[noreturn]] static void ThrowSignatureMismatch(std::string_view event, const Listener& held,
                                                  const char* broadcastSignature);

  mutable std::mutex _mutex;
  std::map<std::string, std::vector<Listener>, std::less<>> _table;
};

}  // namespace Platform
