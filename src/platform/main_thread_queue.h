#pragma once
// A first-in first-out queue of actions handed to the main thread. Any thread may Enqueue;
// the owner drains it on the main thread each frame. Each addition and each removal is done
// under the queue's lock; an action runs outside it, so it may enqueue more.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform {

class MainThreadQueue {
 public:
  using Action = std::function<void()>;

  // An empty action raises std::invalid_argument naming "action".
  void Enqueue(Action action);
  // Takes the first action out, if any.
  bool TryDequeue(Action& out);
  std::size_t Count() const;
  bool Empty() const { return Count() == 0; }

  // Runs actions until the queue is empty, including those added meanwhile. `beforeEach`,
  // when given, runs before each action is taken out (the board scene logs there). An
  // exception from an action ends the drain and reaches the caller: that action has left
  // the queue, the ones behind it stay for the next drain.
  void Drain(const std::function<void()>& beforeEach = {});

 private:
  mutable std::mutex _mutex;
  std::deque<Action> _actions;
};

}  // namespace Platform
