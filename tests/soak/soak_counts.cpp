/*
 * Reads run sizes from the environment and counts this process's threads, so that soak tests can
 * detect leftover ones.
 */
#include "soak_counts.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

namespace Corvanta::Tessellon::Testing {

int SoakCount(const char* variable, int fallback) {
  const char* text = std::getenv(variable);
  if (!text || !*text) return fallback;
  // Text without a leading number gives 0 and so the fallback, as negatives do; "12x" gives 12.
  const int value = std::atoi(text);
  return value > 0 ? value : fallback;
}

int ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

int BaselineThreadCount() {
  std::thread([] {}).join();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return ThreadCount();
}

int WaitForThreads(int count, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int now = ThreadCount();
  // On timeout the returned count is still above `count`, so callers must compare it.
  while (now > count && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    now = ThreadCount();
  }
  return now;
}

}  // namespace Corvanta::Tessellon::Testing
