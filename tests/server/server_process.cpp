/*
 * Runs the server program as a child process with a folder of its own. The constructor forks, then
 * reads the child's standard output until the line that names its port, so a finished object has a
 * server that is listening. The methods share _pid: it is positive until the child has been waited
 * for and -1 afterwards, which lets Running, Kill and Stop be called in any order and more than
 * once. The destructor stops the child before it removes the folder.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace Tessellon::ServerTesting {

std::filesystem::path FreshFolder(const std::string& stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
  std::random_device random;
  for (;;) {
    auto folder = base / (stem + "-" + std::to_string(random()));
    // False means the name exists already, so another number is tried. Other failures throw.
    if (std::filesystem::create_directory(folder)) return folder;
  }
}

ServerProcess::ServerProcess(std::vector<std::string> arguments) : _folder(FreshFolder("server")) {
  std::vector<std::string> all = {TESSELLON_SERVER_PATH,
                                  "--port",
                                  "0",
                                  "--data",
                                  _folder.string(),
                                  "--password-cost",
                                  "minimum",
                                  "--move-clock",
                                  "20",
                                  "--grace",
                                  "20"};
  // The test's own arguments come last so that they override the defaults, as in --grace 0.3 after
  // --grace 20.
  all.insert(all.end(), arguments.begin(), arguments.end());
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string log = (_folder / "server.log").string();
  _pid = fork();
  if (_pid == 0) {
    dup2(out[1], 1);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    // Nothing else of the test goes with it: a client's socket held open by a server started
    // later would keep that client's connection alive after the test drops it.
    close_range(3, ~0U, 0);
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit leaves out the exit handlers and buffers copied from the
    // test process.
    _exit(127);
  }
  // With the parent's copy of the write end closed, read reports the end of the output if the
  // child dies early.
  close(out[1]);
  // The first line of standard output: "tessellon-server listening on ws://127.0.0.1:PORT/play".
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{out[0], POLLIN, 0};
    // Waits 200 ms at most, so the deadline is looked at again even when the server prints
    // nothing.
    if (poll(&wait, 1, 200) <= 0) continue;
    char chunk[256];
    const ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    line.append(chunk, static_cast<std::size_t>(got));
  }
  close(out[0]);
  const auto colon = line.rfind(':');
  const auto slash = line.find("/play");
  if (colon == std::string::npos || slash == std::string::npos || slash < colon) {
    // A constructor that throws gets no destructor call, so the child must be stopped here.
    Stop();
    throw std::runtime_error("the server did not start: '" + line + "'\n" + Log());
  }
  _port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1, slash - colon - 1)));
}

ServerProcess::~ServerProcess() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

std::string ServerProcess::Log() const {
  std::ifstream in(_folder / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ServerProcess::Running() {
  if (_pid <= 0) return false;
  int status = 0;
  // Zero means still running. Otherwise this call has collected the exit status, and a later Stop
  // returns -1.
  if (waitpid(_pid, &status, WNOHANG) == 0) return true;
  _pid = -1;
  return false;
}

void ServerProcess::Kill() {
  if (_pid <= 0) return;
  kill(_pid, SIGKILL);
  int status = 0;
  waitpid(_pid, &status, 0);
  _pid = -1;
}

int ServerProcess::Stop() {
  if (_pid <= 0) return -1;
  kill(_pid, SIGTERM);
  int status = 0;
  // Bounded: a server that does not stop in 10 s is killed.
  for (int k = 0; k < 100; ++k) {
    if (waitpid(_pid, &status, WNOHANG) == _pid) {
      _pid = -1;
      // An end by signal is reported as 128 plus its number, such as 143 for SIGTERM.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    usleep(100000);
  }
  kill(_pid, SIGKILL);
  waitpid(_pid, &status, 0);
  _pid = -1;
  return -9;
}

}  // namespace Tessellon::ServerTesting
