#include "computer/worker_thread.h"

#include <exception>
#include <iostream>
#include <thread>
#include <utility>

namespace Corvanta::Tessellon::Minimax {

WorkerThread WorkerThread::Start(std::function<void()> body) {
  WorkerThread handle;
  handle._running = std::make_shared<std::atomic<bool>>(true);
  std::thread([running = handle._running, body = std::move(body)]() mutable {
    try {
      body();
    } catch (const std::exception& error) {
      std::cerr << "worker thread ended by an error: " << error.what() << '\n';
    } catch (...) {
      std::cerr << "worker thread ended by an unknown error\n";
    }
    // Release the captures before reporting the end, so that "not alive"
    // also means "holds nothing any more".
    body = nullptr;
    running->store(false, std::memory_order_release);
  }).detach();
  return handle;
}

bool WorkerThread::IsAlive() const {
  return _running && _running->load(std::memory_order_acquire);
}

}  // namespace Corvanta::Tessellon::Minimax
