// The connection of the web page's build: the page does not reach the online server yet, so it
// never connects. It reports that once when started and ticks as the desktop's does, so that the
// session above it times out and says the server is unreachable, as it would offline.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "online_client/connection.h"

namespace Corvanta::Tessellon::Online {

struct Connection::Impl {
  Events events;
  std::chrono::milliseconds tickInterval;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
};

Connection::Connection(Options options, Events events)
    : _options(options), _impl(std::make_shared<Impl>()) {
  _impl->events = std::move(events);
  _impl->tickInterval = options.tickInterval;
}

Connection::~Connection() {
  Stop();
}

void Connection::Start() {
  if (_impl->thread.joinable()) return;
  Impl* impl = _impl.get();
  impl->thread = std::thread([impl] {
    if (impl->events.stateChanged)
      impl->events.stateChanged(ConnectionState::Disconnected,
                                "the web page has no connection to the server");
    std::unique_lock lock(impl->mutex);
    while (!impl->wake.wait_for(lock, impl->tickInterval, [impl] { return impl->stopping; })) {
      lock.unlock();
      if (impl->events.tick) impl->events.tick();
      lock.lock();
    }
  });
}

void Connection::Stop() {
  Impl* impl = _impl.get();
  if (!impl->thread.joinable()) return;
  {
    std::lock_guard lock(impl->mutex);
    impl->stopping = true;
  }
  impl->wake.notify_all();
  impl->thread.join();
}

bool Connection::Send(std::string /*text*/) {
  return false;
}

void Connection::Drop(std::chrono::milliseconds) {}

void Connection::RetryNow() {}

ConnectionState Connection::State() const {
  return ConnectionState::Disconnected;
}

}  // namespace Corvanta::Tessellon::Online
