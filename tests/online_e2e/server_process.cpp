/*
 * Runs the server program as a child process for as long as the object lives. The constructor
 * makes a folder, spawns the program with its standard output on a pipe and its standard error in
 * a log file, and reads the pipe until a line gives the port, from which the URL is built. The
 * destructor asks the child to stop, reaps it and then deletes the folder, so the log has to be
 * read before that.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace Corvanta::Tessellon::Testing {

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessellon-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  return pattern;
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) : _folder(FreshFolder()) {
  // Port 0 lets the system choose a free port, so several servers can run side by side; the real
  // number is known only from the server's output.
  std::vector<std::string> words = {
      TESSELLON_SERVER_PROGRAM,          "--host",          "127.0.0.1", "--port", "0", "--db",
      (_folder / "e2e.sqlite").string(), "--password-cost", "minimum"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string log = (_folder / "server.log").string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its copy of the writing end, so that read() reports the end of the output
  // if the child exits early and does not wait on.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    throw std::runtime_error("tessellon-server could not be started");
  }

  // The first line says where it listens: "tessellon-server listening on ws://HOST:PORT/play".
  std::string line;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  const std::size_t end = line.find('\n');
  const std::size_t scheme = line.find("://");
  const std::size_t path = line.find("/play");
  if (end == std::string::npos || scheme == std::string::npos || path == std::string::npos)
    throw std::runtime_error("tessellon-server did not say where it listens: " + Log());
  const std::size_t colon = line.rfind(':', path);
  _port = std::stoi(line.substr(colon + 1, path - colon - 1));
  _url = "ws://127.0.0.1:" + std::to_string(_port) + "/play";
}

ServerProcess::~ServerProcess() {
  if (_pid > 0) {
    kill(_pid, SIGTERM);
    // Bounded: a server that does not stop within ten seconds is killed.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs; any other result ends the loop.
    // After SIGKILL the blocking call reaps it.
    while (waitpid(_pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(_pid, SIGKILL);
        waitpid(_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(_folder, ec);
}

std::string ServerProcess::Log() const {
  std::ifstream in(_folder / "server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Corvanta::Tessellon::Testing
