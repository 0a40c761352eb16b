#pragma once
// A small client speaking the server's protocol, for tests: one WebSocket (ws or wss), every
// wait bounded. Messages that arrive while the test waits for another are kept, in order.
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Tessellon::ServerTesting {

using nlohmann::json;
using namespace std::chrono_literals;

class TestClient {
 public:
  // Connects to 127.0.0.1:port and opens /play; with a CA file, over TLS verifying the
  // server's certificate for `hostName`. Throws when that fails.
  explicit TestClient(unsigned short port, const std::string& caFile = {},
                      const std::string& hostName = "localhost");
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  void SendText(const std::string& text);
  // Sends {"type", "id", "body"} with a fresh id and returns the reply of that id; throws when
  // none comes within the time.
  json Request(const std::string& type, const json& body = json::object(),
               std::chrono::milliseconds within = 10s);
  // The next message of that type (earlier ones of other types are kept); throws on time out.
  json Next(const std::string& type, std::chrono::milliseconds within = 10s);
  // The next message of any type; throws on time out.
  json NextAny(std::chrono::milliseconds within = 10s);
  // Whether a message of that type arrives within the time (kept, not taken).
  bool Sees(const std::string& type, std::chrono::milliseconds within);
  // The server closed the connection within the time.
  bool ClosedByServer(std::chrono::milliseconds within = 10s);
  // Drops the connection without a goodbye, as a lost network does.
  void Drop();

  // Hello, then Register; returns the LoggedIn body.
  json Join(const std::string& name, const std::string& password = "secret-pass",
            bool remember = false);

 private:
  struct Impl;
  std::optional<json> Receive(std::chrono::steady_clock::time_point deadline);
  std::unique_ptr<Impl> _impl;
  std::deque<json> _kept;
  int64_t _nextId = 0;
  bool _closed = false;
};

// A plain HTTP GET to 127.0.0.1:port: the status and the body. Throws after 10 seconds.
std::pair<int, std::string> HttpGet(unsigned short port, const std::string& target);

}  // namespace Tessellon::ServerTesting
