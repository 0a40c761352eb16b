#pragma once
// One client connection as the hub sees it: where to send, how to close, and the hub's own
// state of that client. The transport (connection.h) implements it.
#include <optional>
#include <string>

#include "guid_text.h"
#include "rate_limit.h"

namespace Tessellon::Server {

struct PeerState {
  bool hello = false;
  std::optional<Guid> user;  // logged in as
  std::string tokenHash;     // the session the connection logged in with
  std::string login;         // drawn at the log-in, to tell it from a later one elsewhere
  bool checking = false;     // a log-in or registration is being checked
  std::optional<TokenBucket> bucket;
  int refused = 0;
};

class Peer {
 public:
  virtual ~Peer() = default;
  // Queues one text message; does nothing once the connection is closing.
  virtual void Send(std::string message) = 0;
  // Closes after the queued messages are sent.
  virtual void Close() = 0;
  virtual bool Open() const = 0;
  virtual const std::string& Address() const = 0;

  PeerState state;
};

}  // namespace Tessellon::Server
