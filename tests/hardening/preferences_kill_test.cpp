// A writer process killed at random moments while it saves the preferences, hundreds of times:
// the file is always one whole generation, never older than the last one seen, and the game
// reads it without a warning.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/debug_log.h"
#include "platform/preferences.h"
#include "preferences_generation.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;

// The writer, started on `folder`, once it has saved a first time.
class Writer {
 public:
  explicit Writer(const fs::path& folder) {
    int out[2];
    if (::pipe(out) != 0) return;
    _pid = ::fork();
    if (_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(PREFERENCES_WRITER_PATH, PREFERENCES_WRITER_PATH, folder.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    char ready = 0;
    _ready = ::read(out[0], &ready, 1) == 1;
    ::close(out[0]);
  }
  bool Ready() const { return _pid > 0 && _ready; }
  // SIGKILL, then reaps it; true when the writer was still saving (not ended by itself).
  bool Kill() {
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t _pid = -1;
  bool _ready = false;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PreferencesKillTest, AWriterKilledWhileSavingLeavesAWholeGeneration) {
  const int runs =
      std::getenv("TESSELLON_KILL_RUNS") ? std::atoi(std::getenv("TESSELLON_KILL_RUNS")) : 300;
  std::string tmpl = (fs::temp_directory_path() / "tessellon-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path folder(tmpl);
  const fs::path file = folder / Platform::Preferences::kFileName;
  std::mt19937 random(20261223);

  int32_t lastSeen = 0;
  for (int run = 0; run < runs; ++run) {
    Writer writer(folder);
    ASSERT_TRUE(writer.Ready()) << "run " << run;
    // Up to a few saves' worth of time, so that the kill lands anywhere in a save.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_TRUE(writer.Kill()) << "the writer ended by itself in run " << run;

    const std::string content = Read(file);
    const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "run " << run << ": damaged file\n" << content;
    const int32_t generation = doc.value(kGenerationKey, 0);
    ASSERT_GE(generation, lastSeen + 1) << "run " << run << ": an older file came back";
    ASSERT_EQ(doc.value(kPayloadKey, std::string()), PayloadOf(generation))
        << "run " << run << ": keys of different saves";
    ASSERT_EQ(doc.size(), 2u);
    lastSeen = generation;

    Platform::DebugLog log;
    Platform::Preferences prefs(folder, &log);
    ASSERT_EQ(prefs.GetInt(kGenerationKey), generation);
    ASSERT_TRUE(log.Lines(Platform::LogLevel::Warning).empty()) << log.Lines().front();
  }
  EXPECT_FALSE(fs::exists(folder / (std::string(Platform::Preferences::kFileName) + ".damaged")));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
