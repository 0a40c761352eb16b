/*
 * Keeps the listeners of each event name in one table behind one mutex. Send takes a copy of an
 * event's list from Snapshot and calls the listeners from that copy, and ThrowSignatureMismatch
 * ends a broadcast whose arguments do not fit. AddListener fills a new entry at once and
 * RemoveListener erases one that empties, so an entry normally stands for at least one listener.
 */
#include "platform/event_bus.h"

#include <algorithm>

#include "platform/type_name.h"

namespace Platform {

namespace {
std::string Quoted(std::string_view event) {
  return "\"" + std::string(event) + "\"";
}
}  // namespace

EventBus& EventBus::Instance() {
  // Built on the first call; the language makes that first construction happen once even when
  // several threads arrive together.
  static EventBus bus;
  return bus;
}

void EventBus::AddListener(std::string_view event, Listener listener) {
  std::lock_guard lock(_mutex);
  auto it = _table.find(event);
  if (it == _table.end()) it = _table.emplace(std::string(event), std::vector<Listener>{}).first;
  auto& held = it->second;
  // Comparing with the first listener is enough, since each later one passed this same check. A
  // new entry is still empty here, so its first listener sets the signature for the event.
  if (!held.empty() && held.front().Signature() != listener.Signature())
    throw ListenerError("cannot add a listener of signature " +
                        TypeName(listener.Signature().name()) + " to event " + Quoted(event) +
                        ": its listeners have signature " +
                        TypeName(held.front().Signature().name()));
  held.push_back(std::move(listener));
}

void EventBus::RemoveListener(std::string_view event, const Listener& listener) {
  std::lock_guard lock(_mutex);
  auto it = _table.find(event);
  if (it == _table.end())
    throw ListenerError("cannot remove a listener from event " + Quoted(event) +
                        ": the event has no listeners");
  auto& held = it->second;
  auto found = std::find(held.begin(), held.end(), listener);
  if (found == held.end()) return;
  // Takes out one match only: a listener added twice needs two removals.
  held.erase(found);
  if (held.empty()) _table.erase(it);
}

std::vector<Listener> EventBus::Snapshot(std::string_view event, BroadcastMode mode) const {
  std::lock_guard lock(_mutex);
  auto it = _table.find(event);
  // The copy is made while the lock is still held.
  if (it != _table.end()) return it->second;
  if (mode == BroadcastMode::RequireListener)
    throw BroadcastError("broadcasting event " + Quoted(event) +
                         " requires a listener, and it has none");
  return {};
}

void EventBus::ThrowSignatureMismatch(std::string_view event, const Listener& held,
                                      const char* broadcastSignature) {
  throw BroadcastError("broadcasting event " + Quoted(event) + " with signature " +
                       TypeName(broadcastSignature) + ", but its listeners have signature " +
                       TypeName(held.Signature().name()));
}

bool EventBus::HasEntry(std::string_view event) const {
  std::lock_guard lock(_mutex);
  return _table.find(event) != _table.end();
}

std::size_t EventBus::ListenerCount(std::string_view event) const {
  std::lock_guard lock(_mutex);
  auto it = _table.find(event);
  return it == _table.end() ? 0 : it->second.size();
}

void EventBus::Clear() {
  std::lock_guard lock(_mutex);
  _table.clear();
}

}  // namespace Platform
