/*
 * Runs a function on a detached thread that shares a State block with its handle, so either may
 * outlive the other. A process-wide counter follows the functions still running.
 */
#include "platform/worker_thread.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Platform {

namespace {
std::atomic<int> runningCount{0};
}  // namespace

// The mutex guards only the failure text; the running flag is atomic and read without it.
struct WorkerThread::State {
  std::atomic<bool> running{true};
  mutable std::mutex mutex;
  std::string failure;
};

WorkerThread WorkerThread::Start(std::function<void()> function) {
  if (!function) throw std::invalid_argument("function: a thread needs one");
  WorkerThread handle;
  handle._state = std::make_shared<State>();
  // Counted before the thread exists, so a very quick function cannot take the count below zero;
  // the catch below takes it back if no thread starts.
  runningCount.fetch_add(1, std::memory_order_acq_rel);
  try {
    // The thread owns a share of the state, so the handle may go first.
    std::thread([state = handle._state, function = std::move(function)] {
      try {
        function();
      } catch (const std::exception& e) {
        std::lock_guard lock(state->mutex);
        state->failure = e.what();
      } catch (...) {
        std::lock_guard lock(state->mutex);
        state->failure = "unknown error";
      }
      // Stored after the failure text, so whoever sees IsRunning() turn false finds the text
      // complete.
      state->running.store(false, std::memory_order_release);
      runningCount.fetch_sub(1, std::memory_order_acq_rel);
    }).detach();
  } catch (...) {  // no thread could be made
    runningCount.fetch_sub(1, std::memory_order_acq_rel);
    throw;
  }
  return handle;
}

bool WorkerThread::IsRunning() const {
  return _state && _state->running.load(std::memory_order_acquire);
}

int WorkerThread::RunningCount() {
  return runningCount.load(std::memory_order_acquire);
}

std::string WorkerThread::FailureText() const {
  if (!_state) return {};
  std::lock_guard lock(_state->mutex);
  return _state->failure;
}

}  // namespace Platform
