/*
 * Stamps a line with the UTC time to the second and prints it to standard error, under a mutex
 * that keeps lines of different threads apart.
 */
#include "log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Tessellon::Server {

void Log(std::string_view line) {
  static std::mutex mutex;
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::lock_guard lock(mutex);
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
}

}  // namespace Tessellon::Server
