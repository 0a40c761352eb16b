#pragma once
// A tessellon-server of the test's own: a real process listening on an ephemeral loopback
// port, with a fresh SQLite file in a fresh folder and its log kept there; stopped at the end.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Corvanta::Tessellon::Testing {

class ServerProcess {
 public:
  // Starts the server with `arguments` added (clocks, grace); throws std::runtime_error when
  // it does not say where it listens within 30 seconds.
  explicit ServerProcess(const std::vector<std::string>& arguments);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // ws://127.0.0.1:PORT/play
  const std::string& Url() const { return _url; }
  int Port() const { return _port; }
  std::string Log() const;

 private:
  std::filesystem::path _folder;
  pid_t _pid = -1;
  std::string _url;
  int _port = 0;
};

}  // namespace Corvanta::Tessellon::Testing
