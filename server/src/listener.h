#pragma once
// The server's socket: accepts TCP connections (TLS first when a certificate is given), answers
// GET /health over plain HTTP, and upgrades /play to a WebSocket whose messages go to the hub.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <optional>

#include "hub.h"
#include "settings.h"

namespace Tessellon::Server {

class Listener {
 public:
  // Binds and listens; throws boost::system::system_error when it cannot.
  Listener(boost::asio::io_context& io, const Settings& settings);
  unsigned short Port() const;
  // Takes connections for the hub.
  void Start(Hub& hub);
  void Stop();

 private:
  void Accept();

  boost::asio::io_context& _io;
  Hub* _hub = nullptr;
  const Settings& _settings;
  boost::asio::ip::tcp::acceptor _acceptor;
  std::optional<boost::asio::ssl::context> _tls;
};

}  // namespace Tessellon::Server
