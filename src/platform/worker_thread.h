#pragma once
// A thread running one function. The thread is detached at once: nobody has to join it, so
// nothing is left joinable at exit; the handle only tells whether the function still runs.
// An exception from the function ends it; its text is kept in FailureText().
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

class WorkerThread {
 public:
  // A handle that refers to no thread: IsRunning() is false.
  WorkerThread() = default;
  // Starts `function` on a new thread. An empty function raises std::invalid_argument.
  static WorkerThread Start(std::function<void()> function);

  // True from Start until the function has returned or thrown. Safe from any thread.
  bool IsRunning() const;
  // The text of the exception that ended the function, empty when none.
  std::string FailureText() const;

  // Threads of this process whose function has not yet returned or thrown: lets tests and
  // shutdown wait until every worker has let go of what it held. Safe from any thread.
  static int RunningCount();

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace Platform
