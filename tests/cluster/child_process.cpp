/*
 * Starts one program per object with fork and exec and follows it by polling waitpid, so that
 * waits are bounded by a deadline. The constructor makes the argument list, log, pipe and account
 * ready before fork, and the child only wires them up. Running, Wait and Stop share WaitUntil: the
 * one that sees the end reaps the child, keeps its status and sets _pid to -1, so later calls send
 * no signal to a process number the kernel may have reused.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace Tessellon::ClusterTesting {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child's end until the deadline; its status, or none.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
  // Looks once even when the deadline has already passed, which lets Running() ask without
  // waiting. An end by SIGKILL (9) gives 137; -1 means waitpid failed.
  for (;;) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0) return -1;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

const Account& ServiceAccount() {
  static const Account account = [] {
    Account a{getuid(), getgid(), {}};
    if (const passwd* me = getpwuid(getuid())) a.name = me->pw_name;
    if (getuid() != 0) return a;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) throw std::runtime_error("the test runs as root and there is no user nobody");
    a.uid = nobody->pw_uid;
    a.gid = nobody->pw_gid;
    // As root, the group nogroup replaces nobody's own group where it exists.
    if (const group* nogroup = getgrnam("nogroup")) a.gid = nogroup->gr_gid;
    a.name = nobody->pw_name;
    return a;
  }();
  return account;
}

ChildProcess::ChildProcess(Options options) {
  if (options.argv.empty()) throw std::invalid_argument("no program");
  // Everything the child needs is made before fork: after it, only system calls.
  std::vector<char*> argv;
  // The pointers reach into options.argv, which must stay unchanged until execv.
  for (auto& word : options.argv) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int log = open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) throw std::runtime_error("cannot open " + options.log.string());
  int out[2] = {-1, -1};
  if (options.pipeOutput && pipe2(out, O_CLOEXEC) != 0) {
    close(log);
    throw std::runtime_error("pipe failed");
  }
  const Account account = options.asServiceAccount ? ServiceAccount() : Account{};
  const bool drop = options.asServiceAccount && getuid() == 0;
  const int keep = options.inheritedFd.value_or(-1);
  const pid_t parent = getpid();

  _pid = fork();
  if (_pid < 0) {
    close(log);
    throw std::runtime_error("fork failed");
  }
  if (_pid == 0) {
    // The copies made by dup2 stay open across exec, while the close-on-exec originals go.
    dup2(options.pipeOutput ? out[1] : log, 1);
    dup2(log, 2);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    if (keep >= 0) fcntl(keep, F_SETFD, 0);
    // The user goes last: once it is no longer root, the groups could not be changed.
    if (drop &&
        (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0))
      _exit(126);
    // After the change of account, which would clear it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl would never trigger the signal, so the child checks for that
    // itself.
    if (getppid() != parent) _exit(125);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(log);
  if (options.pipeOutput) {
    // With the parent's write end closed, read reports the end once the program's own copies are
    // closed.
    close(out[1]);
    _output = out[0];
  }
}

ChildProcess::~ChildProcess() {
  Stop(SIGKILL);
  if (_output >= 0) close(_output);
}

std::optional<std::string> ChildProcess::FirstLine(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (_output >= 0) {
    // The line is not taken out of _buffered, so a second call returns it again.
    if (const auto end = _buffered.find('\n'); end != std::string::npos)
      return _buffered.substr(0, end);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd wait{_output, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    const ssize_t got = read(_output, chunk, sizeof chunk);
    if (got <= 0) return std::nullopt;
    _buffered.append(chunk, static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

bool ChildProcess::Running() {
  if (_pid <= 0) return false;
  if (const auto status = WaitUntil(_pid, Clock::now())) {
    _status = *status;
    _pid = -1;
    return false;
  }
  return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (_pid <= 0) return _status;
  const auto status = WaitUntil(_pid, Clock::now() + limit);
  if (status) {
    // On a timeout neither field changes and the program runs on.
    _status = *status;
    _pid = -1;
  }
  return status;
}

int ChildProcess::Stop(int signal, std::chrono::milliseconds limit) {
  if (_pid <= 0) return _status;
  kill(_pid, signal);
  auto status = WaitUntil(_pid, Clock::now() + limit);
  if (!status) {
    kill(_pid, SIGKILL);
    status = WaitUntil(_pid, Clock::now() + std::chrono::seconds(10));
  }
  _pid = -1;
  _status = status.value_or(-1);
  return _status;
}

int RunToEnd(const std::vector<std::string>& argv, const std::filesystem::path& log,
             bool asServiceAccount, std::chrono::milliseconds limit) {
  ChildProcess child({argv, log, false, asServiceAccount, std::nullopt});
  if (const auto status = child.Wait(limit)) return *status;
  // A program killed here normally gives 137, which callers see as a failure.
  return child.Stop(SIGKILL);
}

}  // namespace Tessellon::ClusterTesting
