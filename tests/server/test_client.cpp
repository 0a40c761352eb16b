/*
 * Drives asynchronous Boost.Beast operations from plain blocking calls on the test's own thread:
 * each call starts an operation whose handler sets a flag, then runs the io_context until the flag
 * is set or a deadline passes. Nothing moves between calls, so incoming data is handled only while
 * some call is waiting. Receive is the single place that reads the socket; the methods above it
 * look through the kept messages first and put aside what they did not ask for. A failed read
 * marks the client closed for good.
 */
#include "test_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <stdexcept>
#include <variant>

namespace Tessellon::ServerTesting {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Members are destroyed from last to first, so the stream goes before the TLS context and the
// io_context it depends on. Keep io and tls declared ahead of ws.
struct TestClient::Impl {
  asio::io_context io;
  std::optional<asio::ssl::context> tls;
  std::variant<std::monostate, websocket::stream<beast::tcp_stream>,
               websocket::stream<beast::ssl_stream<beast::tcp_stream>>>
      ws;
  beast::flat_buffer buffer;
  // The outcome of one read, shared between Receive and the handler because the read can outlast
  // the call that started it.
  struct Read {
    bool done = false;
    beast::error_code failure;
  };
  std::shared_ptr<Read> read;

  // Runs the io_context until `done` or the deadline.
  bool RunUntil(const bool& done, std::chrono::steady_clock::time_point deadline) {
    while (!done && std::chrono::steady_clock::now() < deadline) {
      // An io_context that ran out of work stays stopped, and run_one_until would return at once
      // without this restart. The loop is needed because one handshake or message can take several
      // handlers, and the one that runs may belong to another operation.
      io.restart();
      io.run_one_until(deadline);
    }
    return done;
  }
  template <class F>
  void Visit(F&& f) {
    std::visit(
        [&](auto& stream) {
          // The check is made at compile time, so `f` is only instantiated for the two real stream
          // types. With no stream yet, nothing is called.
          if constexpr (!std::is_same_v<std::decay_t<decltype(stream)>, std::monostate>) f(stream);
        },
        ws);
  }
};

TestClient::TestClient(unsigned short port, const std::string& caFile, const std::string& hostName)
    : _impl(std::make_unique<Impl>()) {
  auto& impl = *_impl;
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  tcp::socket socket(impl.io);
  socket.connect(endpoint);
  socket.set_option(tcp::no_delay(true));
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool done = false;
  beast::error_code failure;
  if (caFile.empty()) {
    auto& ws = impl.ws.emplace<1>(std::move(socket));
    ws.async_handshake("127.0.0.1", "/play", [&](beast::error_code error) {
      failure = error;
      done = true;
    });
  } else {
    impl.tls.emplace(asio::ssl::context::tls_client);
    impl.tls->load_verify_file(caFile);
    impl.tls->set_verify_mode(asio::ssl::verify_peer);
    auto& ws = impl.ws.emplace<2>(std::move(socket), *impl.tls);
    SSL_set_tlsext_host_name(ws.next_layer().native_handle(), hostName.c_str());
    ws.next_layer().set_verify_callback(asio::ssl::host_name_verification(hostName));
    ws.next_layer().async_handshake(asio::ssl::stream_base::client, [&](beast::error_code error) {
      if (error) {
        failure = error;
        done = true;
        return;
      }
      // The WebSocket handshake can only begin once TLS is up, so it starts inside the first
      // handler, and `done` stays false until it ends. One deadline covers both. The stream is
      // fetched from impl.ws because the local reference is out of scope by the time this runs.
      std::get<2>(impl.ws).async_handshake(hostName, "/play", [&](beast::error_code e) {
        failure = e;
        done = true;
      });
    });
  }
  if (!impl.RunUntil(done, deadline)) throw std::runtime_error("the WebSocket handshake timed out");
  if (failure) throw std::runtime_error("the WebSocket handshake failed: " + failure.message());
}

// Defined here because Impl is incomplete in the header and unique_ptr needs the full type to
// delete it.
TestClient::~TestClient() = default;

void TestClient::SendText(const std::string& text) {
  bool done = false;
  beast::error_code failure;
  _impl->Visit([&](auto& ws) {
    ws.text(true);
    ws.async_write(asio::buffer(text), [&](beast::error_code error, std::size_t) {
      failure = error;
      done = true;
    });
  });
  // Running the io_context for the write can also complete a read left pending; its result waits
  // in _impl->read for the next Receive.
  if (!_impl->RunUntil(done, std::chrono::steady_clock::now() + 10s) || failure) {
    throw std::runtime_error("sending failed");
  }
}

std::optional<json> TestClient::Receive(std::chrono::steady_clock::time_point deadline) {
  if (_closed) return std::nullopt;
  auto& impl = *_impl;
  // A read that outlives its wait stays pending for the next one: cancelling it would break
  // the WebSocket stream.
  if (!impl.read) {
    impl.read = std::make_shared<Impl::Read>();
    // Cleared only when a new read starts, since a pending one still writes into this buffer.
    impl.buffer.clear();
    impl.Visit([&](auto& ws) {
      ws.async_read(impl.buffer, [read = impl.read](beast::error_code error, std::size_t) {
        read->failure = error;
        read->done = true;
      });
    });
  }
  const auto read = impl.read;
  // Returns at once when the read finished during an earlier call. An empty result can mean a time
  // out or a closed connection; only _closed tells them apart.
  if (!impl.RunUntil(read->done, deadline)) return std::nullopt;
  impl.read.reset();
  if (read->failure) {
    _closed = true;
    return std::nullopt;
  }
  return json::parse(beast::buffers_to_string(impl.buffer.data()));
}

json TestClient::Request(const std::string& type, const json& body,
                         std::chrono::milliseconds within) {
  const int64_t id = ++_nextId;
  SendText(json{{"type", type}, {"id", id}, {"body", body}}.dump());
  for (auto it = _kept.begin(); it != _kept.end(); ++it) {
    if (it->contains("id") && (*it)["id"] == id) {
      json found = *it;
      _kept.erase(it);
      return found;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (auto message = Receive(deadline)) {
    // Server messages without an id, or with another one, are kept for Next, NextAny and Sees.
    if (message->contains("id") && (*message)["id"] == id) return *message;
    _kept.push_back(*message);
  }
  throw std::runtime_error("no reply to " + type);
}

json TestClient::Next(const std::string& type, std::chrono::milliseconds within) {
  for (auto it = _kept.begin(); it != _kept.end(); ++it) {
    if ((*it)["type"] == type) {
      json found = *it;
      _kept.erase(it);
      return found;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (auto message = Receive(deadline)) {
    if ((*message)["type"] == type) return *message;
    _kept.push_back(*message);
  }
  throw std::runtime_error("no " + type + " came");
}

json TestClient::NextAny(std::chrono::milliseconds within) {
  if (!_kept.empty()) {
    json found = _kept.front();
    _kept.pop_front();
    return found;
  }
  if (auto message = Receive(std::chrono::steady_clock::now() + within)) return *message;
  throw std::runtime_error("no message came");
}

bool TestClient::Sees(const std::string& type, std::chrono::milliseconds within) {
  for (const auto& message : _kept) {
    if (message["type"] == type) return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (auto message = Receive(deadline)) {
    // Kept before the type is compared, so a message that was seen can still be taken with Next.
    _kept.push_back(*message);
    if ((*message)["type"] == type) return true;
  }
  return false;
}

bool TestClient::ClosedByServer(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!_closed && std::chrono::steady_clock::now() < deadline) {
    if (auto message = Receive(deadline)) _kept.push_back(*message);
  }
  return _closed;
}

void TestClient::Drop() {
  _impl->Visit([](auto& ws) {
    beast::error_code ignored;
    // Closes the TCP socket beneath TLS and WebSocket, so neither sends its closing message.
    // Receive then returns nothing and ClosedByServer returns true.
    beast::get_lowest_layer(ws).socket().close(ignored);
  });
  _closed = true;
}

json TestClient::Join(const std::string& name, const std::string& password, bool remember) {
  const json welcome = Request("Hello", {{"Version", 1}, {"Client", "tests"}});
  // Request matches replies by id alone, so a refusal comes back like any other reply and has to
  // be told apart by its type.
  if (welcome["type"] != "Welcome") throw std::runtime_error("no welcome: " + welcome.dump());
  const json reply =
      Request("Register", {{"UserName", name}, {"Password", password}, {"Remember", remember}});
  if (reply["type"] != "LoggedIn") throw std::runtime_error("no log-in: " + reply.dump());
  return reply["body"];
}

std::pair<int, std::string> HttpGet(unsigned short port, const std::string& target) {
  namespace http = beast::http;
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  auto request = std::make_shared<http::request<http::empty_body>>(http::verb::get, target, 11);
  request->set(http::field::host, "127.0.0.1");
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  bool done = false;
  beast::error_code failure;
  // The time limit of a tcp_stream applies to asynchronous operations only, which is why a simple
  // GET uses them. It covers the write and the read together, and run() returns when both are over
  // or the limit has passed.
  stream.expires_after(10s);
  http::async_write(stream, *request, [&](beast::error_code error, std::size_t) {
    if (error) {
      failure = error;
      done = true;
      return;
    }
    http::async_read(stream, buffer, response, [&](beast::error_code e, std::size_t) {
      failure = e;
      done = true;
    });
  });
  io.run();
  if (!done || failure) throw std::runtime_error("GET " + target + " failed");
  return {static_cast<int>(response.result_int()), response.body()};
}

}  // namespace Tessellon::ServerTesting
