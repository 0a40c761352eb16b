#pragma once
// A way for another thread to hand an action to a scene's main-thread queue that stays safe
// when the scene ends first: the scene opens an Inbox on its queue and closes it when it is
// destroyed; an answer that arrives later is dropped. Copies share one inbox.
#include <functional>
#include <memory>
#include <mutex>

#include "platform/main_thread_queue.h"

namespace Corvanta::Tessellon::Online {

class Inbox {
 public:
  Inbox() = default;
  explicit Inbox(Platform::MainThreadQueue& queue) : _shared(std::make_shared<Shared>()) {
    _shared->queue = &queue;
  }
  // Any thread. Adds `action` to the queue, or drops it once the inbox is closed.
  void Post(std::function<void()> action) const {
    if (!_shared) return;
    std::lock_guard lock(_shared->mutex);
    if (_shared->queue) _shared->queue->Enqueue(std::move(action));
  }
  // The owner, before its queue goes.
  void Close() const {
    if (!_shared) return;
    std::lock_guard lock(_shared->mutex);
    _shared->queue = nullptr;
  }

 private:
  struct Shared {
    std::mutex mutex;
    Platform::MainThreadQueue* queue = nullptr;
  };
  std::shared_ptr<Shared> _shared;
};

}  // namespace Corvanta::Tessellon::Online
