/*
 * Limits how often something may happen, either by tokens that refill with time or by counting
 * recent events per key. Take checks and spends in one call, whereas Allows does not count the
 * attempt: the caller must also call Record.
 */
#include "rate_limit.h"

#include <algorithm>

namespace Tessellon::Server {

TokenBucket::TokenBucket(double perSecond, double burst, Clock::time_point now)
    : _perSecond(perSecond), _burst(burst), _tokens(burst), _last(now) {}

bool TokenBucket::Take(Clock::time_point now) {
  // An earlier `now` adds nothing and leaves `_last` alone, so no span is credited twice. At 2
  // tokens per second, half a second adds 1, capped at the burst.
  if (now > _last) {
    const double seconds = std::chrono::duration<double>(now - _last).count();
    _tokens = std::min(_burst, _tokens + seconds * _perSecond);
    _last = now;
  }
  if (_tokens < 1.0) return false;
  _tokens -= 1.0;
  return true;
}

bool WindowLimit::Allows(const std::string& key, Clock::time_point now) {
  const auto it = _events.find(key);
  if (it == _events.end()) return _limit > 0;
  auto& events = it->second;
  while (!events.empty() && events.front() <= now - _window) events.pop_front();
  return events.size() < _limit;
}

void WindowLimit::Record(const std::string& key, Clock::time_point now) {
  auto& events = _events[key];
  events.push_back(now);
  // Only the last `limit` events can matter.
  while (events.size() > std::max<std::size_t>(_limit, 1)) events.pop_front();
}

void WindowLimit::Prune(Clock::time_point now) {
  std::erase_if(_events, [&](const auto& entry) {
    return entry.second.empty() || entry.second.back() <= now - _window;
  });
}

}  // namespace Tessellon::Server
