/*
 * Stores log entries in a queue bounded by the capacity and echoes them under the same mutex, so
 * lines from several threads do not mix in the echo. Readers get copies, which stay valid while
 * other threads go on logging.
 */
#include "platform/debug_log.h"

namespace Platform {

namespace {
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
    default:
      return "";
  }
}
}  // namespace

void DebugLog::SetEchoLevel(LogLevel minimum) {
  std::lock_guard lock(_mutex);
  _echoLevel = minimum;
}

void DebugLog::Write(LogLevel level, std::string text) {
  std::lock_guard lock(_mutex);
  // The echo comes before the text is moved into the entry below, and it is flushed per line so
  // that output survives a crash.
  if (_echo && level >= _echoLevel) *_echo << Prefix(level) << text << '\n' << std::flush;
  _entries.push_back({level, std::move(text)});
  // With a capacity of 3, a fourth entry pushes out the first.
  if (_capacity > 0)
    while (_entries.size() > _capacity) _entries.pop_front();
}

std::vector<LogEntry> DebugLog::Entries() const {
  std::lock_guard lock(_mutex);
  return {_entries.begin(), _entries.end()};
}

std::vector<std::string> DebugLog::Lines() const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& e : _entries) out.push_back(e.text);
  return out;
}

std::vector<std::string> DebugLog::Lines(LogLevel level) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const auto& e : _entries)
    if (e.level == level) out.push_back(e.text);
  return out;
}

void DebugLog::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

void DebugLog::SetEcho(std::ostream* stream) {
  std::lock_guard lock(_mutex);
  _echo = stream;
}

void DebugLog::SetCapacity(std::size_t entries) {
  std::lock_guard lock(_mutex);
  // A lower capacity takes effect at once, dropping the oldest entries rather than waiting for the
  // next write.
  _capacity = entries;
  if (_capacity > 0)
    while (_entries.size() > _capacity) _entries.pop_front();
}

}  // namespace Platform
