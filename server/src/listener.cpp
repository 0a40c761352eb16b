/*
 * Carries a client from TCP accept to an open WebSocket, or to a single HTTP answer.
 * Listener::Accept builds a Connection for each accepted socket, and Start leads it through the
 * optional TLS handshake, ReadRequest and OnRequest. From there an upgraded connection loops
 * between Read and OnRead, while Send and Close feed a queue drained by Write and OnWrite.
 * Completion handlers hold a shared_ptr to the connection, so it lives as long as an operation is
 * pending or the hub keeps it. The flags and the queue have no lock: hub calls and handlers must
 * run on the io_context's one thread.
 */
#include "listener.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>

#include "log.h"

namespace Tessellon::Server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// The two overloads let Connection reach the TCP layer, for its timeouts and its socket, in the
// same way with or without TLS.
beast::tcp_stream& Tcp(beast::tcp_stream& stream) {
  return stream;
}
beast::tcp_stream& Tcp(TlsStream& stream) {
  return stream.next_layer();
}

// One client. Holds itself alive through its pending operations; the hub holds it while the
// client is logged in.
template <class Stream>
class Connection final : public Peer, public std::enable_shared_from_this<Connection<Stream>> {
 public:
  // The extra arguments build the innermost stream: a socket alone for plain TCP, a socket and the
  // TLS context for TlsStream.
  template <class... Args>
  Connection(Hub& hub, const Settings& settings, std::string address, Args&&... args)
      : _hub(hub),
        _settings(settings),
        _address(std::move(address)),
        _ws(std::forward<Args>(args)...) {}

  // Must be called on an object already owned by a shared_ptr, since shared_from_this throws
  // otherwise; that is why it is not part of the constructor.
  void Start() {
    // One deadline of 10 seconds covers the TLS handshake and the request together, because
    // nothing renews it before OnRequest. A client that connects and stays silent is dropped by
    // it.
    Tcp(_ws.next_layer()).expires_after(std::chrono::seconds(10));
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      _ws.next_layer().async_handshake(asio::ssl::stream_base::server,
                                       [self = this->shared_from_this()](beast::error_code error) {
                                         if (!error) self->ReadRequest();
                                       });
    } else {
      ReadRequest();
    }
  }

  void Send(std::string message) override {
    // Covers the time before the WebSocket handshake ends as well as the time after Close: in both
    // the message is dropped.
    if (!_open) return;
    // A message being written stays in the queue until OnWrite, so it counts towards the limit.
    if (_queue.size() >= _settings.maxQueuedMessages) {
      Log("closing a connection that does not read its messages, from " + _address);
      _queue.clear();
      _writing = false;
      Shut();
      return;
    }
    _queue.push_back(std::move(message));
    if (!_writing) Write();
  }
  void Close() override {
    if (!_open) return;
    // Cleared at once, so that no later Send can add to the queue. If a write is running, OnWrite
    // drains what is queued and then sends the close frame.
    _open = false;
    _closeAfterWrites = true;
    if (!_writing) SendClose(websocket::close_code::normal);
  }
  bool Open() const override { return _open; }
  const std::string& Address() const override { return _address; }

 private:
  void ReadRequest() {
    // A parser serves one message, so a new one is built in place for the request.
    _parser.emplace();
    _parser->header_limit(8192);
    // A request that carries a body fails the read, and the connection then ends without an
    // answer.
    _parser->body_limit(0);
    http::async_read(_ws.next_layer(), _buffer, *_parser,
                     [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                       // On an error no new operation starts, so the last shared_ptr goes and the
                       // connection is destroyed. The hub is not told, as it has not heard of this
                       // client yet.
                       if (!error) self->OnRequest();
                     });
  }

  void OnRequest() {
    auto request = _parser->release();
    // The target is compared whole: "/play?x=1" does not match and gets the 404 below.
    if (websocket::is_upgrade(request) && request.target() == "/play") {
      // The WebSocket layer keeps its own timeouts from here on. Left in place, the 10 second
      // deadline from Start would cut off a running session.
      Tcp(_ws.next_layer()).expires_never();
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = std::chrono::seconds(10);
      timeout.idle_timeout = _settings.idleTimeout;
      // Pings go out before the idle timeout ends, so a quiet client that still answers stays
      // connected and one that is gone is dropped.
      timeout.keep_alive_pings = true;
      _ws.set_option(timeout);
      _ws.read_message_max(_settings.maxMessageBytes);
      _ws.async_accept(request, [self = this->shared_from_this()](beast::error_code error) {
        if (error) return;
        // Sending is possible from here. The hub first learns of the connection when OnRead hands
        // it a message.
        self->_open = true;
        self->Read();
      });
      return;
    }
    // Shared because the asynchronous write needs the response after this function returns; the
    // handler's copy keeps it alive.
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(request.version());
    response->keep_alive(false);
    response->set(http::field::content_type, "application/json");
    if (request.method() == http::verb::get && request.target() == "/health") {
      const std::string_view health = _hub.Health();
      response->result(health == "ok" ? http::status::ok : http::status::service_unavailable);
      response->body() = R"({"status":")" + std::string(health) + R"("})";
    } else {
      response->result(http::status::not_found);
      response->body() = R"({"status":"not found"})";
    }
    response->prepare_payload();
    http::async_write(
        _ws.next_layer(), *response,
        [self = this->shared_from_this(), response](beast::error_code, std::size_t) {
          // Runs after a failed write too: without keep-alive the connection serves one request.
          beast::error_code ignored;
          Tcp(self->_ws.next_layer()).socket().shutdown(tcp::socket::shutdown_both, ignored);
        });
  }

  void Read() {
    // Drops the previous message. Views into the buffer end here, so the next read must not start
    // before the hub has returned.
    _buffer.clear();
    _ws.async_read(_buffer, [self = this->shared_from_this()](
                                beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error) {
      if (error == websocket::error::message_too_big) {
        Log("closed a connection for an oversized message, from " + _address);
      }
      Ended();
      return;
    }
    if (!_open) return Read();  // closing: read until the close handshake ends
    const auto self = this->shared_from_this();
    if (_ws.got_text()) {
      const auto data = _buffer.cdata();
      // The view points into _buffer and is valid during this call only.
      _hub.OnMessage(self, std::string_view(static_cast<const char*>(data.data()), data.size()));
    } else {
      _hub.OnBinary(self);
    }
    Read();
  }

  void Write() {
    _writing = true;
    _ws.text(true);
    // Beast allows one write at a time, which _writing ensures. The buffer refers to the front
    // string itself; push_back on a deque does not move existing elements, so Send may add more
    // meanwhile.
    _ws.async_write(asio::buffer(_queue.front()),
                    [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                      self->OnWrite(error);
                    });
  }

  void OnWrite(beast::error_code error) {
    _writing = false;
    if (error) return Ended();
    if (!_queue.empty()) _queue.pop_front();
    if (!_queue.empty()) return Write();
    if (_closeAfterWrites) SendClose(websocket::close_code::normal);
  }

  void SendClose(websocket::close_code code) {
    // Cleared so that OnWrite cannot start a second close.
    _closeAfterWrites = false;
    _ws.async_close(code, [self = this->shared_from_this()](beast::error_code) { self->Ended(); });
  }

  // Drops the connection at once (a slow reader).
  void Shut() {
    // The hub is not called from here: the read that is pending or comes next fails on the closed
    // socket and reaches Ended.
    _open = false;
    beast::error_code ignored;
    Tcp(_ws.next_layer()).socket().shutdown(tcp::socket::shutdown_both, ignored);
    Tcp(_ws.next_layer()).socket().close(ignored);
  }

  void Ended() {
    _open = false;
    // A failed read, a failed write and a finished close can all arrive here for one connection;
    // the hub gets OnClose once.
    if (_ended) return;
    _ended = true;
    _hub.OnClose(this->shared_from_this());
  }

  Hub& _hub;
  const Settings& _settings;
  std::string _address;
  websocket::stream<Stream> _ws;
  beast::flat_buffer _buffer;
  std::optional<http::request_parser<http::empty_body>> _parser;
  std::deque<std::string> _queue;
  bool _writing = false;
  bool _open = false;
  bool _closeAfterWrites = false;
  bool _ended = false;
};

}  // namespace

// The socket listens when this returns, so clients that connect before Start wait in the system's
// queue. The certificate and key are loaded here too, and a file that cannot be used throws.
Listener::Listener(asio::io_context& io, const Settings& settings)
    : _io(io), _settings(settings), _acceptor(io) {
  const tcp::endpoint endpoint(asio::ip::make_address(settings.host), settings.port);
  _acceptor.open(endpoint.protocol());
  _acceptor.set_option(asio::socket_base::reuse_address(true));
  _acceptor.bind(endpoint);
  _acceptor.listen(asio::socket_base::max_listen_connections);
  if (!settings.tlsCertificate.empty()) {
    _tls.emplace(asio::ssl::context::tls_server);
    _tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1);
    _tls->use_certificate_chain_file(settings.tlsCertificate);
    _tls->use_private_key_file(settings.tlsKey, asio::ssl::context::pem);
  }
}

// Asks the socket, not the settings, so it gives the real port when the setting is 0.
unsigned short Listener::Port() const {
  return _acceptor.local_endpoint().port();
}

void Listener::Start(Hub& hub) {
  _hub = &hub;
  Accept();
}

// Ends the accept loop through the aborted handler in Accept. Connections already made are left
// running.
void Listener::Stop() {
  beast::error_code ignored;
  _acceptor.close(ignored);
}

void Listener::Accept() {
  // The handler captures this without ownership, so the Listener must outlive the running
  // io_context.
  _acceptor.async_accept(_io, [this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (!error) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      // A client may be gone already, which makes this fail; the address then reads "unknown".
      const auto remote = socket.remote_endpoint(ignored);
      std::string address = ignored ? std::string("unknown") : remote.address().to_string();
      if (_tls) {
        std::make_shared<Connection<TlsStream>>(*_hub, _settings, std::move(address),
                                                std::move(socket), *_tls)
            ->Start();
      } else {
        std::make_shared<Connection<beast::tcp_stream>>(*_hub, _settings, std::move(address),
                                                        std::move(socket))
            ->Start();
      }
    }
    Accept();
  });
}

}  // namespace Tessellon::Server
