// The game's small-file reading and writing: bounded reads that never block, atomic writes
// through symbolic links, copies that never land on an existing name, stale temporaries, and
// the nesting check before a parse.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace Platform::FileIO {
namespace {

namespace fs = std::filesystem;

class FileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-file-io-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const fs::path& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

struct ReadCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;
  ReadStatus status;
};

class ReadRegularFileTest : public FileIOTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRegularFileTest, ReadsOnlyASmallRegularFileAndNeverBlocks) {
  const fs::path file = GetParam().make(dir);
  const ReadResult result = ReadRegularFile(file, 10);
  EXPECT_EQ(result.status, GetParam().status) << result.error;
  if (result.status == ReadStatus::Read)
    EXPECT_EQ(result.bytes, Read(file));
  else
    EXPECT_TRUE(result.bytes.empty());
  EXPECT_EQ(result.error.empty(),
            result.status == ReadStatus::Read || result.status == ReadStatus::Missing);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFileTest,
    ::testing::Values(ReadCase{"Small",
                               [](const fs::path& d) {
                                 std::ofstream(d / "f") << "0123456789";
                                 return d / "f";
                               },
                               ReadStatus::Read},
                      ReadCase{"Empty",
                               [](const fs::path& d) {
                                 std::ofstream(d / "f").flush();
                                 return d / "f";
                               },
                               ReadStatus::Read},
                      ReadCase{"OneByteTooMany",
                               [](const fs::path& d) {
                                 std::ofstream(d / "f") << "0123456789a";
                                 return d / "f";
                               },
                               ReadStatus::TooLarge},
                      ReadCase{"Missing", [](const fs::path& d) { return d / "f"; },
                               ReadStatus::Missing},
                      ReadCase{"LinkToNothing",
                               [](const fs::path& d) {
                                 fs::create_symlink(d / "nowhere", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Missing},
                      ReadCase{"LinkToAFile",
                               [](const fs::path& d) {
                                 std::ofstream(d / "target") << "linked";
                                 fs::create_symlink("target", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Read},
                      ReadCase{"LinkLoop",
                               [](const fs::path& d) {
                                 fs::create_symlink("f", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Unreadable},
                      ReadCase{"Folder",
                               [](const fs::path& d) {
                                 fs::create_directory(d / "f");
                                 return d / "f";
                               },
                               ReadStatus::NotRegular},
                      // A pipe with no writer: opening it as a file would wait for ever.
                      ReadCase{"PipeWithoutWriter",
                               [](const fs::path& d) {
                                 ::mkfifo((d / "f").c_str(), 0600);
                                 return d / "f";
                               },
                               ReadStatus::NotRegular},
                      ReadCase{"Device", [](const fs::path&) { return fs::path("/dev/zero"); },
                               ReadStatus::NotRegular}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(FileIOTest, AFileWithoutReadPermissionIsUnreadable) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  Write(dir / "f", "{}");
  fs::permissions(dir / "f", fs::perms::none);
  EXPECT_EQ(ReadRegularFile(dir / "f", 10).status, ReadStatus::Unreadable);
}

TEST_F(FileIOTest, WritingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  fs::create_directories(dir / "dotfiles");
  Write(dir / "dotfiles" / "prefs", "old");
  fs::create_symlink("dotfiles/prefs", dir / "hop");
  fs::create_symlink(dir / "hop", dir / "prefs");  // two links: one relative, one absolute
  std::string error;
  ASSERT_TRUE(WriteAtomically(dir / "prefs", "new", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "hop")));
  EXPECT_EQ(Read(dir / "dotfiles" / "prefs"), "new");
  // The temporary lived beside the target, and is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(FileIOTest, ALinkToAFileNotYetMadeMakesTheTarget) {
  fs::create_symlink("later/prefs", dir / "prefs");
  std::string error;
  ASSERT_TRUE(WriteAtomically(dir / "prefs", "made", &error)) << error;
  EXPECT_EQ(Read(dir / "later" / "prefs"), "made");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs")));
}

TEST_F(FileIOTest, ALinkLoopIsAnErrorAndWritesNothing) {
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  std::string error;
  EXPECT_FALSE(WriteAtomically(dir / "a", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileIOTest, ACopyTakesTheNextFreeNumberAndNeverWritesThroughALink) {
  Write(dir / "f", "damaged bytes");
  Write(dir / "elsewhere", "precious");
  fs::create_symlink(dir / "elsewhere", dir / "f.damaged");  // a planted link
  fs::create_symlink(dir / "missing", dir / "f.damaged.1");  // a link to nothing
  std::string error;
  const auto copy = KeepCopy(dir / "f", ".damaged", &error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(*copy, dir / "f.damaged.2");
  EXPECT_EQ(Read(*copy), "damaged bytes");
  EXPECT_EQ(Read(dir / "elsewhere"), "precious");
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(fs::status(*copy).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const auto next = KeepCopy(dir / "f", ".damaged", &error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(*next, dir / "f.damaged.3");
}

// A copy cut short (here by a file-size limit, as by a full disk) leaves no half copy behind.
TEST_F(FileIOTest, ACopyThatCannotBeWrittenWholeIsRemovedAndReported) {
  const std::string content(256 * 1024, 'x');
  Write(dir / "f", content);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  small.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const auto copy = KeepCopy(dir / "f", ".damaged", &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(copy);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "f.damaged"));
  EXPECT_EQ(Read(dir / "f"), content);
}

TEST_F(FileIOTest, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
  Write(dir / "f", "old");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteAtomically(dir / "f", std::string(64 * 1024, 'y'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(dir / "f"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIOTest, OnlyOldTemporariesOfTheFileAreRemoved) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"f.Ab3xY9", "f.zzzzzz", "f.fresh1", "f.damaged", "f.Ab3xY", "g.Ab3xY9"})
    Write(dir / name, "x");
  for (const char* name : {"f.Ab3xY9", "f.zzzzzz", "f.damaged", "f.Ab3xY", "g.Ab3xY9"})
    fs::last_write_time(dir / name, old);
  fs::create_directory(dir / "f.folder");
  fs::last_write_time(dir / "f.folder", old);
  fs::create_symlink(dir / "g.Ab3xY9", dir / "f.linkit");

  EXPECT_EQ(RemoveStaleTemporaries(dir / "f", std::chrono::seconds(60)), 2);
  EXPECT_FALSE(fs::exists(dir / "f.Ab3xY9"));
  EXPECT_FALSE(fs::exists(dir / "f.zzzzzz"));
  for (const char* name : {"f.fresh1", "f.damaged", "f.Ab3xY", "g.Ab3xY9", "f.folder"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "f.linkit")));
}

struct NestingCase {
  std::string json;
  bool within;
};

class JsonNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNestingTest, CountsArraysAndObjectsOutsideTexts) {
  EXPECT_EQ(JsonNestingWithin(GetParam().json, 3), GetParam().within) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonNestingTest,
                         ::testing::Values(NestingCase{"{}", true},
                                           NestingCase{R"({"a": [[1]]})", true},
                                           NestingCase{R"({"a": [[[1]]]})", false},
                                           NestingCase{R"({"a": "[[[[[[", "b": "\"[[[["})", true},
                                           NestingCase{"[][][][][][]", true},
                                           NestingCase{std::string(1000000, '['), false}));

}  // namespace
}  // namespace Platform::FileIO
