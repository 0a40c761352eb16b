#pragma once
// Two limits on what one client may ask: a token bucket for the messages of a connection, and
// a window that counts events by key (log-ins by name and by address). Time is given by the
// caller, so the limits are tested without clocks.
#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

namespace Tessellon::Server {

using Clock = std::chrono::steady_clock;

class TokenBucket {
 public:
  TokenBucket(double perSecond, double burst, Clock::time_point now);
  // Takes one token when there is one; false when the bucket is empty.
  bool Take(Clock::time_point now);

 private:
  double _perSecond;
  double _burst;
  double _tokens;
  Clock::time_point _last;
};

class WindowLimit {
 public:
  WindowLimit(std::size_t limit, Clock::duration window) : _limit(limit), _window(window) {}
  // Whether `key` has had fewer than the limit events in the window up to now.
  bool Allows(const std::string& key, Clock::time_point now);
  void Record(const std::string& key, Clock::time_point now);
  // Forgets keys whose events have all left the window (bounds the memory).
  void Prune(Clock::time_point now);
  std::size_t Keys() const noexcept { return _events.size(); }

 private:
  std::size_t _limit;
  Clock::duration _window;
  std::unordered_map<std::string, std::deque<Clock::time_point>> _events;
};

}  // namespace Tessellon::Server
