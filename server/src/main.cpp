// tessellon-server: the online server of the game (see docs/protocol.md and server/README.md).
#include <sys/resource.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include <sodium.h>

#include "hub.h"
#include "listener.h"
#include "log.h"
#include "options.h"

namespace Server = Tessellon::Server;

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
    const auto storage = Server::OpenStorage(settings.database);
    boost::asio::io_context io(1);
    Server::Hub hub(io, *storage, settings);
    Server::Listener listener(io, hub, settings);
    listener.Start();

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
                ", schema " + std::to_string(storage->SchemaVersion()));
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
