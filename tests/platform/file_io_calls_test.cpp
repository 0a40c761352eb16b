// The order of the calls that make a write durable, seen through a shim over fsync and the
// renames: the data reaches the disk before the new name does, and the folder is synced after
// the name changed. A write that skipped a sync would pass every other test and lose a save in
// a power cut.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace {

std::mutex callsMutex;
bool recording = false;
std::vector<std::string> calls;

std::string PathOf(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n < 0 ? "?" : std::string(target, static_cast<size_t>(n));
}

void Record(std::string call) {
  std::lock_guard lock(callsMutex);
  if (recording) calls.push_back(std::move(call));
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// The shim: each call is recorded, then passed on to the C library.
extern "C" int fsync(int fd) {
  Record("fsync " + PathOf(fd));
  static const auto next = Next<int (*)(int)>("fsync");
  return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
  Record(std::string("rename ") + from + " " + to);
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  return next(from, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) {
  Record(std::string("rename ") + from + " " + to);
  static const auto next =
      Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return next(fromDir, from, toDir, to, flags);
}

namespace Platform::FileIO {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

class FileIOCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::canonical(fs::temp_directory_path()) /
          ("tessellon-file-io-calls-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    Stop();
    fs::remove_all(dir);
  }
  static void Start() {
    std::lock_guard lock(callsMutex);
    calls.clear();
    recording = true;
  }
  static std::vector<std::string> Stop() {
    std::lock_guard lock(callsMutex);
    recording = false;
    return calls;
  }
  fs::path dir;
};

TEST_F(FileIOCallsTest, AWriteSyncsTheDataThenRenamesThenSyncsTheFolder) {
  std::ofstream(dir / "f") << "{}";
  Start();
  std::string error;
  ASSERT_TRUE(WriteAtomically(dir / "f", R"({"a": 1})", &error)) << error;
  const std::string temporary = dir.string() + "/\\.f\\.partial-[0-9a-f]{16}";
  EXPECT_THAT(Stop(), ElementsAre(MatchesRegex("fsync " + temporary),
                                  MatchesRegex("rename " + temporary + " " + dir.string() + "/f"),
                                  "fsync " + dir.string()));
}

TEST_F(FileIOCallsTest, ACopyIsSyncedAndSoIsItsFolder) {
  std::ofstream(dir / "f") << "damaged";
  Start();
  std::string error;
  ASSERT_TRUE(KeepCopy(dir / "f", ".damaged", &error)) << error;
  EXPECT_THAT(Stop(), ElementsAre("fsync " + dir.string() + "/f.damaged", "fsync " + dir.string()));
}

TEST_F(FileIOCallsTest, ASetAsideSyncsTheFolderAfterTheRename) {
  std::ofstream(dir / "f") << "damaged";
  Start();
  std::string error;
  ASSERT_TRUE(SetAside(dir / "f", ".damaged", &error)) << error;
  EXPECT_THAT(Stop(), ElementsAre("rename " + dir.string() + "/f " + dir.string() + "/f.damaged",
                                  "fsync " + dir.string()));
}

}  // namespace
}  // namespace Platform::FileIO
