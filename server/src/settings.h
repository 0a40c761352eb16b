#pragma once
// Everything about a server that its command line can set (options.h reads it).
#include <chrono>
#include <cstddef>
#include <string>

#include "secrets.h"

namespace Tessellon::Server {

struct Settings {
  std::string host = "127.0.0.1";
  unsigned short port = 7650;  // 0: any free port, printed on standard output
  std::string database;        // an SQLite path or a postgresql:// address
  std::string redis;           // HOST:PORT or unix:PATH; empty: one instance alone, in memory
  std::string instance;        // the instance's name; empty: HOST:PORT
  std::string tlsCertificate;  // both or neither: wss with them, ws without
  std::string tlsKey;

  std::chrono::milliseconds moveClock{30000};
  std::chrono::milliseconds grace{60000};
  std::chrono::milliseconds idleTimeout{45000};
  std::chrono::milliseconds onlineUsersEvery{2000};

  HashCosts hashCosts;
  unsigned hashThreads = 2;

  std::size_t maxMessageBytes = 4096;
  double messagesPerSecond = 20;
  double messageBurst = 40;
  int floodClose = 100;                 // refused messages after which a connection is closed
  std::size_t maxQueuedMessages = 512;  // unsent messages after which a slow reader is closed

  std::size_t nameFailures = 5;
  std::chrono::seconds nameWindow{300};
  std::size_t addressAttempts = 30;
  std::chrono::seconds addressWindow{60};

  std::chrono::seconds rememberedTokenLife{30 * 24 * 3600};
  std::chrono::seconds sessionTokenLife{24 * 3600};
};

}  // namespace Tessellon::Server
