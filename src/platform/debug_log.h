#pragma once
// The debug log: lines of text with a level, kept in memory (tests read them) and echoed to a
// stream when one is set (the desktop game echoes to stderr). Safe from any thread.
#include <cstddef>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

class DebugLog {
 public:
  void Log(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);

  std::vector<LogEntry> Entries() const;
  // The texts of every entry, or of one level only.
  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(LogLevel level) const;
  void Clear();

  // Also write each line to `stream` (null: keep in memory only). The stream must outlive
  // the log or be reset first.
  void SetEcho(std::ostream* stream);
  // Only entries of at least this level are echoed (all are kept). Info by default.
  void SetEchoLevel(LogLevel minimum);
  // Entries kept in memory; the oldest are dropped beyond it. 0 keeps every entry.
  void SetCapacity(std::size_t entries);

 private:
  mutable std::mutex _mutex;
  std::deque<LogEntry> _entries;
  std::ostream* _echo = nullptr;
  LogLevel _echoLevel = LogLevel::Info;
  std::size_t _capacity = 100000;
};

}  // namespace Platform
