#pragma once
// A tessellon-server of the test's own: a real process on an ephemeral loopback port with a
// fresh data folder, its standard error kept in a log file, stopped (SIGTERM) at the end.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tessellon::ServerTesting {

class ServerProcess {
 public:
  // Starts the server with short clocks for tests plus `arguments`; fails the test (throws)
  // when it does not print its address within 20 seconds.
  explicit ServerProcess(std::vector<std::string> arguments = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short Port() const { return _port; }
  const std::filesystem::path& Folder() const { return _folder; }
  std::filesystem::path Database() const { return _folder / "tessellon.sqlite"; }
  std::string Log() const;
  bool Running();
  // SIGTERM and wait; the exit status.
  int Stop();
  // SIGKILL and wait: the instance is lost without a goodbye.
  void Kill();

 private:
  std::filesystem::path _folder;
  pid_t _pid = -1;
  unsigned short _port = 0;
};

// A fresh folder under the run's TMPDIR.
std::filesystem::path FreshFolder(const std::string& stem);

}  // namespace Tessellon::ServerTesting
