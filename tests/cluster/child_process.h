#pragma once
// A program the cluster tests run beside them (a database, Redis, HAProxy, a server instance):
// started with fork and exec, never through a shell, its standard error (and output, unless
// read) kept in a log file. It dies with the test process, even one that crashes (the kernel
// sends it SIGKILL when its parent goes), so that nothing outlives a failed run.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tessellon::ClusterTesting {

struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
  std::string name;
};
// The account the test's databases run as: the test's own, or "nobody" when the test runs as
// root (PostgreSQL refuses root).
const Account& ServiceAccount();

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> argv;   // argv[0] is the program's path
    std::filesystem::path log;       // standard error, and standard output unless piped
    bool pipeOutput = false;         // standard output read through FirstLine()
    bool asServiceAccount = false;   // run as ServiceAccount()
    std::optional<int> inheritedFd;  // a descriptor the program gets, at the same number
  };

  explicit ChildProcess(Options options);
  ~ChildProcess();  // Kill(SIGKILL)
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return _pid; }
  // The first line the program writes to its standard output (pipeOutput), or none when it
  // writes none within `limit` or ends first.
  std::optional<std::string> FirstLine(std::chrono::milliseconds limit);
  bool Running();
  // Waits for the program to end by itself, at most `limit`: its status, or none.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // Sends the signal and waits for the end, at most `limit` (then SIGKILL). The exit status,
  // or 128 + the signal that ended it.
  int Stop(int signal, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  pid_t _pid = -1;
  int _output = -1;
  std::string _buffered;
  int _status = -1;
};

// Runs a program to its end (bounded by `limit`, then killed); its exit status, its output
// and error appended to `log`.
int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& log,
             bool asServiceAccount, std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace Tessellon::ClusterTesting
