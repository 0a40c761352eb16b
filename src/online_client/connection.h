#pragma once
// The one connection to the online server, on its own thread: a WebSocket over TCP (ws://) or
// over TLS (wss://, the server's certificate and host name checked against the system's
// authorities or a given bundle). It connects at Start, and whenever the connection fails or
// closes it connects again after a pause that doubles from `firstRetry` up to `lastRetry`,
// back to `firstRetry` once a connection has been made. Text messages are handed to the
// `Events` on the connection's thread; Send may be called from any thread.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "online_client/server_address.h"

namespace Corvanta::Tessellon::Online {

enum class ConnectionState { Disconnected, Connecting, Connected };

class Connection {
 public:
  struct Options {
    ServerAddress address;
    // Authorities that may sign the server's certificate (PEM); none: the system's.
    std::optional<std::filesystem::path> authorities;
    std::chrono::milliseconds firstRetry{500};
    std::chrono::milliseconds lastRetry{15000};
    // Limits of one attempt: reaching the server, and the TLS and WebSocket handshakes.
    std::chrono::milliseconds connectTimeout{5000};
    // A connection that hears nothing for this long (its pings unanswered) is given up.
    std::chrono::milliseconds idleTimeout{20000};
    // A message from the server larger than this closes the connection.
    std::size_t maxMessageBytes = 1 << 20;
    // How often Events::tick runs.
    std::chrono::milliseconds tickInterval{200};
  };

  // Called on the connection's thread, never after Stop has returned.
  struct Events {
    // Each change, with the reason when the connection failed or closed.
    std::function<void(ConnectionState, const std::string& reason)> stateChanged;
    std::function<void(const std::string& text)> message;
    // Every tickInterval while the thread runs, whatever the connection's state.
    std::function<void()> tick;
  };

  Connection(Options options, Events events);
  ~Connection();  // Stop()
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Start();
  // Closes the connection and ends the thread; the events are not called afterwards.
  void Stop();
  // Queues a text message; false (nothing queued) when not connected at this moment.
  bool Send(std::string text);
  // Closes the current connection as if it had failed, so that a new one is made (tests, and a
  // server that asks for it). The next attempt waits at least `pause`.
  void Drop(std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  // Ends the pause before the next attempt, if the connection is waiting for one.
  void RetryNow();

  ConnectionState State() const;
  const Options& Settings() const { return _options; }

 private:
  struct Impl;
  Options _options;
  std::shared_ptr<Impl> _impl;
};

}  // namespace Corvanta::Tessellon::Online
