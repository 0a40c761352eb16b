// tessellon-server: the online server of the game (see docs/protocol.md and server/README.md).
#include <sys/resource.h>
#include <unistd.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <sodium.h>

#include "coordination.h"
#include "hub.h"
#include "listener.h"
#include "log.h"
#include "options.h"

namespace Server = Tessellon::Server;

namespace {

// The instance's name when none is given: the address it listens on (the machine's name for
// an address of every network).
std::string DefaultInstanceName(const Server::Settings& settings, unsigned short port) {
  std::string host = settings.host;
  if (host == "0.0.0.0" || host == "::") {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0]) host = name;
  }
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return host + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
  Server::Options options;
  try {
    options = Server::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "tessellon-server: " << error.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << Server::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "tessellon-server 1.0.0\n";
    return 0;
  }
  if (sodium_init() < 0) {
    std::cerr << "tessellon-server: libsodium cannot start\n";
    return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // One descriptor a player: take every one the system allows.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const Server::Settings& settings = options.settings;
  try {
    const bool postgres = settings.database.starts_with("postgres");
    if (!postgres) {
      const auto folder = std::filesystem::path(settings.database).parent_path();
      if (!folder.empty()) std::filesystem::create_directories(folder);
    }
    // A database that does not answer fails a request in seconds, never hangs it.
    setenv("PGCONNECT_TIMEOUT", "5", 0);
    const auto storage = Server::OpenStorage(settings.database);
    boost::asio::io_context io(1);
    Server::Listener listener(io, settings);
    const std::string name = settings.instance.empty()
                                 ? DefaultInstanceName(settings, listener.Port())
                                 : settings.instance;
    const auto coordination = settings.redis.empty()
                                  ? Server::InMemoryCoordination(name)
                                  : Server::RedisCoordination(io, settings.redis, name);
    Server::Hub hub(io, *storage, *coordination, settings);
    listener.Start(hub);

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    boost::asio::steady_timer stopping(io);
    signals.async_wait([&](const boost::system::error_code& error, int) {
      if (error) return;
      listener.Stop();
      const bool anyone = hub.OnlineCount() > 0;
      hub.Drain();
      // Time for the Reconnect messages to leave.
      stopping.expires_after(std::chrono::milliseconds(anyone ? 500 : 0));
      stopping.async_wait([&](const boost::system::error_code&) { io.stop(); });
    });

    const char* scheme = settings.tlsCertificate.empty() ? "ws" : "wss";
    Server::Log(std::string("storage: ") + (postgres ? "postgresql" : settings.database) +
                ", schema " + std::to_string(storage->SchemaVersion()) + "; instance " +
                coordination->Self() + (settings.redis.empty() ? ", alone" : ", with redis"));
    std::cout << "tessellon-server listening on " << scheme << "://" << settings.host << ":"
              << listener.Port() << "/play" << std::endl;
    // A fault in one handler must not take every match down: it is logged and the loop goes on.
    for (;;) {
      try {
        io.run();
        break;
      } catch (const std::exception& error) {
        Server::Log(std::string("unexpected failure in a handler: ") + error.what());
      }
    }
    Server::Log("stopped");
  } catch (const std::exception& error) {
    std::cerr << "tessellon-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
