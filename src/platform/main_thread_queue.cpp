/*
 * Each method holds the mutex for one step only, so Drain's Empty check and its TryDequeue are two
 * separate locked steps, not one atomic one.
 */
#include "platform/main_thread_queue.h"

#include <stdexcept>

namespace Platform {

void MainThreadQueue::Enqueue(Action action) {
  if (!action) throw std::invalid_argument("action: an empty action cannot be queued");
  std::lock_guard lock(_mutex);
  _actions.push_back(std::move(action));
}

bool MainThreadQueue::TryDequeue(Action& out) {
  std::lock_guard lock(_mutex);
  if (_actions.empty()) return false;
  out = std::move(_actions.front());
  _actions.pop_front();
  return true;
}

std::size_t MainThreadQueue::Count() const {
  std::lock_guard lock(_mutex);
  return _actions.size();
}

void MainThreadQueue::Drain(const std::function<void()>& beforeEach) {
  while (!Empty()) {
    if (beforeEach) beforeEach();
    Action action;
    // Another consumer may have taken the last action since the Empty check; beforeEach has then
    // run with no action after it.
    if (!TryDequeue(action)) return;
    action();  // outside the lock: it may queue more
  }
}

}  // namespace Platform
