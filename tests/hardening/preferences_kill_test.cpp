// A writer process killed at random moments while it saves the preferences, the saved game or
// the records,
// hundreds of times: the file is always one whole generation, never older than the last one
// seen, the game reads it without a warning, and whatever else the kill left in the folder is a
// temporary that the clean-up at start removes.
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
#include "platform/file_io.h"
#include "platform/preferences.h"
#include "preferences_generation.h"
#include "records/records_file.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;

// The writer, started on `folder`, once it has saved a first time.
class Writer {
 public:
  // `kind`: empty for the preferences, "saved-game" for the saved game, "records" for the
  // records.
  Writer(const fs::path& folder, const char* kind) {
    int out[2];
    if (::pipe(out) != 0) return;
    _pid = ::fork();
    if (_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      if (*kind)
        ::execl(PREFERENCES_WRITER_PATH, PREFERENCES_WRITER_PATH, folder.c_str(), kind, nullptr);
      else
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

int KillRuns() {
  return std::getenv("TESSELLON_KILL_RUNS") ? std::atoi(std::getenv("TESSELLON_KILL_RUNS")) : 300;
}

fs::path FreshFolder() {
  std::string tmpl = (fs::temp_directory_path() / "tessellon-kill-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return {};
  return tmpl;
}

// Every name in `folder` but `file`: each must be a temporary of the writer; they are removed
// once old enough.
void ExpectOnlyTemporariesBeside(const fs::path& folder, const fs::path& file, int run) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() == file) continue;
    EXPECT_TRUE(Platform::FileIO::IsTemporaryName(entry.path().filename().string()))
        << "run " << run << ": " << entry.path();
  }
  Platform::FileIO::RemoveStaleTemporaries(folder, std::chrono::seconds(0));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(PreferencesKillTest, AWriterKilledWhileSavingLeavesAWholeGeneration) {
  const int runs = KillRuns();
  const fs::path folder = FreshFolder();
  ASSERT_FALSE(folder.empty());
  const fs::path file = folder / Platform::Preferences::kFileName;
  std::mt19937 random(20261223);

  int32_t lastSeen = 0;
  for (int run = 0; run < runs; ++run) {
    Writer writer(folder, "");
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
    ExpectOnlyTemporariesBeside(folder, file, run);
  }
  fs::remove_all(folder);
}

TEST(SavedGameKillTest, AWriterKilledWhileSavingLeavesAWholeGame) {
  const int runs = KillRuns();
  const fs::path folder = FreshFolder();
  ASSERT_FALSE(folder.empty());
  const fs::path file = folder / SavedGames::kFileName;
  std::mt19937 random(20270103);

  int32_t lastSeen = 0;
  for (int run = 0; run < runs; ++run) {
    Writer writer(folder, "saved-game");
    ASSERT_TRUE(writer.Ready()) << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_TRUE(writer.Kill()) << "the writer ended by itself in run " << run;

    const SavedGames::LoadResult saved = SavedGames::Load(file);
    ASSERT_TRUE(saved.game) << "run " << run << ": " << saved.warning;
    ASSERT_TRUE(saved.warning.empty()) << saved.warning;
    const int32_t generation = saved.game->hintsUsed;
    ASSERT_GE(generation, lastSeen + 1) << "run " << run << ": an older game came back";
    ASSERT_EQ(saved.game->record, SavedGameOf(generation).record)
        << "run " << run << ": fields of different saves";
    lastSeen = generation;
    ExpectOnlyTemporariesBeside(folder, file, run);
  }
  fs::remove_all(folder);
}

// Each save adds one game: whatever the kill interrupts, the file holds every game counted up
// to some save, the newest first in the recent games, and reads without a warning.
TEST(RecordsKillTest, AWriterKilledWhileSavingLeavesWholeRecords) {
  const int runs = KillRuns();
  const fs::path folder = FreshFolder();
  ASSERT_FALSE(folder.empty());
  const fs::path file = folder / Records::kFileName;
  std::mt19937 random(20270104);

  int32_t lastSeen = 0;
  for (int run = 0; run < runs; ++run) {
    Writer writer(folder, "records");
    ASSERT_TRUE(writer.Ready()) << "run " << run;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_TRUE(writer.Kill()) << "the writer ended by itself in run " << run;

    const Records::RecordsFile records(file);
    ASSERT_EQ(records.Warning(), "") << "run " << run;
    const int32_t generation = GamesCounted(records.Records());
    ASSERT_GE(generation, lastSeen + 1) << "run " << run << ": older records came back";
    const auto& recent = records.Records().Recent();
    ASSERT_EQ(recent.size(),
              std::min<std::size_t>(generation, Records::GameRecords::kMaxRecentGames));
    ASSERT_EQ(recent.front(), FinishedGameOf(generation))
        << "run " << run << ": the newest game is not the last one counted";
    lastSeen = generation;
    ExpectOnlyTemporariesBeside(folder, file, run);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
