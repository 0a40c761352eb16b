#pragma once
#include <atomic>
#include <functional>
#include <memory>

namespace Corvanta::Tessellon::Minimax {

// A detached thread running one function, which the owner can only ask
// whether it still runs. Nothing ever joins it, so the main thread never
// blocks on it and no joinable std::thread is left behind; the "running" flag
// is shared between the handle copies and the thread itself.
class WorkerThread {
 public:
  // A handle to no thread: IsAlive() is false.
  WorkerThread() = default;

  // Starts `body` on a new thread at once. `body` must not throw; if it does,
  // the error is swallowed so that it cannot end the process.
  static WorkerThread Start(std::function<void()> body);

  // True from Start until `body` has returned and everything it captured has
  // been released. Safe to call from any thread.
  bool IsAlive() const;

 private:
  std::shared_ptr<std::atomic<bool>> _running;
};

}  // namespace Corvanta::Tessellon::Minimax
