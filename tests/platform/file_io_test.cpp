// The game's small-file reading and writing: bounded reads that never block, atomic writes
// through symbolic links, copies that never land on an existing name, stale temporaries, and
// the nesting check before a parse.
#include "platform/file_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A free function, so that the lambdas in the case tables can use it too. The stream is a
// temporary that closes at the end of the statement, so the content is in the file on return.
void WriteText(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// Gives each test an empty folder of its own; the process id and the test name in its path keep
// test processes running side by side apart.
class FileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised test has a slash in its name, as in
    // "IsNotWrittenThroughAndNothingIsMade/APipe". Left in, it would make a nested folder, and
    // TearDown would remove only the inner one.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-file-io-" + std::to_string(::getpid()) + "-" + name);
    // An earlier process with the same id may have ended before its TearDown, and its files would
    // upset the tests that count folder entries.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const fs::path& p, const std::string& content) { WriteText(p, content); }
  // Follows links, and gives an empty string for a missing file as well as for an empty one, so
  // tests of absence ask fs::exists instead.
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
  // Makes the thing to read and returns its path. It is a function because the folder exists only
  // once the test runs, long after the table of cases is built.
  std::function<fs::path(const fs::path& dir)> make;
  ReadStatus status;
};

class ReadRegularFileTest : public FileIOTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRegularFileTest, ReadsOnlyASmallRegularFileAndNeverBlocks) {
  const fs::path file = GetParam().make(dir);
  // The limit of 10 is inclusive: the case with exactly 10 bytes is read, the one with 11 is too
  // large.
  const ReadResult result = ReadRegularFile(file, 10);
  EXPECT_EQ(result.status, GetParam().status) << result.error;
  // Bytes come only with a full read; a file over the limit gives none, not its first 10.
  if (result.status == ReadStatus::Read)
    EXPECT_EQ(result.bytes, Read(file));
  else
    EXPECT_TRUE(result.bytes.empty());
  // A missing file is an ordinary answer and carries no error text, while the other failures must
  // explain themselves.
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
                                 // Opening the stream is what creates the file. An empty file
                                 // counts as read with no bytes, which keeps it distinct from a
                                 // missing one.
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
                                 // What counts is the end of the link: nothing is there, so the
                                 // answer is the same as for no file at all.
                                 fs::create_symlink(d / "nowhere", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Missing},
                      ReadCase{"LinkToAFile",
                               [](const fs::path& d) {
                                 std::ofstream(d / "target") << "linked";
                                 // A relative target is resolved from the folder of the link, not
                                 // from the working directory.
                                 fs::create_symlink("target", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Read},
                      ReadCase{"LinkLoop",
                               [](const fs::path& d) {
                                 // The link names itself, so resolving it fails in the system.
                                 // That is an error, not a missing file: the name is there.
                                 fs::create_symlink("f", d / "f");
                                 return d / "f";
                               },
                               ReadStatus::Unreadable},
                      ReadCase{"Folder",
                               [](const fs::path& d) {
                                 // Linux lets a folder be opened for reading, so a successful open
                                 // alone doesn't prove a regular file.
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
  // TearDown can still delete the file, since removal needs rights on the folder and not on the
  // file.
  fs::permissions(dir / "f", fs::perms::none);
  EXPECT_EQ(ReadRegularFile(dir / "f", 10).status, ReadStatus::Unreadable);
}

TEST_F(FileIOTest, WritingThroughALinkReplacesItsTargetKeepsTheLinkAndTheTargetsMode) {
  fs::create_directories(dir / "dotfiles");
  Write(dir / "dotfiles" / "prefs", R"({"a": 1})");
  // Mode 0644, unlike the 0600 a new file gets, so the check below fails if the writer doesn't
  // carry the target's mode over.
  fs::permissions(dir / "dotfiles" / "prefs", fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("dotfiles/prefs", dir / "hop");
  fs::create_symlink(dir / "hop", dir / "prefs");  // two links: one relative, one absolute
  std::string error;
  ASSERT_TRUE(WriteAtomically(dir / "prefs", R"({"a": 2})", &error)) << error;
  // A rename onto the name the caller passed would have put a plain file in place of the link; the
  // writer has to follow prefs to hop to dotfiles/prefs and replace only that.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "hop")));
  EXPECT_EQ(Read(dir / "dotfiles" / "prefs"), R"({"a": 2})");
  EXPECT_EQ(fs::status(dir / "dotfiles" / "prefs").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // The temporary lived beside the target, and is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
  // The three are dotfiles, hop and prefs; a temporary made beside the link instead of the target
  // would be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(FileIOTest, ANewFileIsPrivateAndItsFolderIsMade) {
  std::string error;
  ASSERT_TRUE(WriteAtomically(dir / "made" / "f", "{}", &error)) << error;
  EXPECT_EQ(Read(dir / "made" / "f"), "{}");
  // Exactly 0600, where an ordinary create under the common umask 022 would leave 0644, readable
  // by everyone.
  EXPECT_EQ(fs::status(dir / "made" / "f").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A link the writer must not write through: the target, whatever it is, stays as it was, and
// nothing is made anywhere.
struct LinkTargetCase {
  const char* name;
  std::function<fs::path(const fs::path& outside)> make;  // the link's target
  // Text the error must contain, so that a refusal for some other cause doesn't pass for this one.
  const char* reason;
};

class RefusedLinkTest : public FileIOTest, public ::testing::WithParamInterface<LinkTargetCase> {};

TEST_P(RefusedLinkTest, IsNotWrittenThroughAndNothingIsMade) {
  // The targets live in a folder of their own, so that its listing holds nothing but what the case
  // made. The case whose target lacks even its parent folder shows that folders, though made for a
  // plain path, are not made through a link.
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  const fs::path target = GetParam().make(outside);
  fs::create_symlink(target, dir / "prefs");
  // Lists paths at every depth, which reveals a new file, folder or leftover temporary but not
  // changed bytes; those are compared separately.
  auto snapshot = [&outside] {
    std::string listing;
    for (const auto& e : fs::recursive_directory_iterator(outside))
      listing += e.path().string() + "\n";
    return listing;
  };
  const std::string before = snapshot();
  // Only a regular file is read here: reading the pipe would wait for a writer that never comes,
  // so the type is asked first.
  const std::string contents = fs::is_regular_file(target) ? Read(target) : "";
  std::string error;
  EXPECT_FALSE(WriteAtomically(dir / "prefs", R"({"new": 1})", &error));
  EXPECT_THAT(error, ::testing::HasSubstr(GetParam().reason));
  EXPECT_EQ(snapshot(), before);
  if (fs::is_regular_file(target)) {
    EXPECT_EQ(Read(target), contents);
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "prefs")));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedLinkTest,
    ::testing::Values(
        LinkTargetCase{"Nothing", [](const fs::path& o) { return o / "later" / "prefs"; },
                       "does not exist"},
        LinkTargetCase{"AFolder",
                       [](const fs::path& o) {
                         fs::create_directory(o / "d");
                         return o / "d";
                       },
                       "folder"},
        LinkTargetCase{"APipe",
                       [](const fs::path& o) {
                         ::mkfifo((o / "fifo").c_str(), 0600);
                         return o / "fifo";
                       },
                       "not a regular file"},
        // A fault here would replace the device: as root (where /dev could be written) the
        // link names a device node of the test's own folder, else the system's /dev/null.
        LinkTargetCase{"ADevice",
                       [](const fs::path& o) {
                         if (::geteuid() != 0) return fs::path("/dev/null");
                         ::mknod((o / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
                         return o / "null";
                       },
                       "not a regular file"},
        LinkTargetCase{"SomeoneElsesText",
                       [](const fs::path& o) {
                         WriteText(o / "passwd", "root:x:0:0:root:/root:/bin/sh\n");
                         return o / "passwd";
                       },
                       "not a file of this kind"},
        LinkTargetCase{"AJsonArray",
                       [](const fs::path& o) {
                         // Valid JSON, but the default check wants an object at the top, not an
                         // array.
                         WriteText(o / "list.json", "[1, 2]");
                         return o / "list.json";
                       },
                       "not a file of this kind"},
        LinkTargetCase{"AJsonObjectWithANul",
                       [](const fs::path& o) {
                         // The explicit length of 7 covers the two braces, the NUL and "tail".
                         // Without it the string would end at the NUL and leave "{}", an object
                         // with nothing to refuse.
                         WriteText(o / "nul.json", std::string("{}\0tail", 7));
                         return o / "nul.json";
                       },
                       "not a file of this kind"},
        LinkTargetCase{"ALargeFile",
                       [](const fs::path& o) {
                         // A proper object whose only flaw is its size: 7 bytes before the filler
                         // and 2 after it put the file 9 bytes over the limit.
                         WriteText(o / "big.json",
                                   "{\"a\": \"" + std::string(kMaxLinkedFileBytes, 'x') + "\"}");
                         return o / "big.json";
                       },
                       "larger than"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(FileIOTest, TheCallerSaysWhichLinkedFilesAreItsOwn) {
  Write(dir / "record.txt", "1 h1.0\n");
  fs::create_symlink("record.txt", dir / "f");
  std::string error;
  // Judges the bytes already in the link's target, not the new ones. The first write passes
  // because the file holds "1 h1.0", though "2 v0.1" itself wouldn't match; once that text is in
  // place, the second write is refused.
  const auto isRecord = [](std::string_view bytes) { return bytes.starts_with("1 "); };
  ASSERT_TRUE(WriteAtomically(dir / "f", "2 v0.1\n", &error, isRecord)) << error;
  EXPECT_EQ(Read(dir / "record.txt"), "2 v0.1\n");
  EXPECT_FALSE(WriteAtomically(dir / "f", "3", &error, isRecord));
  EXPECT_EQ(Read(dir / "record.txt"), "2 v0.1\n");
}

TEST_F(FileIOTest, ALinkLoopIsAnErrorAndWritesNothing) {
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  std::string error;
  EXPECT_FALSE(WriteAtomically(dir / "a", "x", &error));
  EXPECT_FALSE(error.empty());
  // The two links alone: no temporary was left on the way to the error.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileIOTest, ACopyTakesTheNextFreeNumberAndNeverWritesThroughALink) {
  Write(dir / "f", "damaged bytes");
  Write(dir / "elsewhere", "precious");
  fs::create_symlink(dir / "elsewhere", dir / "f.damaged");  // a planted link
  fs::create_symlink(dir / "missing", dir / "f.damaged.1");  // a link to nothing
  std::string error;
  // The plain name and number 1 are both occupied by links, so the copy lands on number 2.
  const auto copy = KeepCopy(dir / "f", ".damaged", &error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(*copy, dir / "f.damaged.2");
  EXPECT_EQ(Read(*copy), "damaged bytes");
  EXPECT_EQ(Read(dir / "elsewhere"), "precious");
  // A check that follows links would call f.damaged.1 free, and creating a file through it would
  // have made this one.
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(fs::status(*copy).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The first copy now holds number 2, so a repeated call moves on and keeps both.
  const auto next = KeepCopy(dir / "f", ".damaged", &error);
  ASSERT_TRUE(next) << error;
  EXPECT_EQ(*next, dir / "f.damaged.3");
}

// A copy cut short (here by a file-size limit, as by a full disk) leaves no half copy behind.
TEST_F(FileIOTest, ACopyThatCannotBeWrittenWholeIsRemovedAndReported) {
  // Larger than the 100 KiB limit set below, and written before that limit applies, so only the
  // copy is cut short.
  const std::string content(256 * 1024, 'x');
  Write(dir / "f", content);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {
  }, previous{};
  // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write fails with an error that the code under test can report.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = 100 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The limit and the signal handling belong to the whole process, so they are put back before any
  // check, or later tests would have their writes cut short too.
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
  // The first 4096 bytes of the 64 KiB can still be written, so the writer has to notice a failure
  // partway and not just at the start.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteAtomically(dir / "f", std::string(64 * 1024, 'y'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(dir / "f"), "old");
  // Only f remains: the half-written temporary was deleted, and the old file was never opened for
  // writing.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FileIOTest, ASetAsideFileTakesTheNextFreeNameAndNeverReplacesOne) {
  Write(dir / "f", "damaged bytes");
  Write(dir / "f.damaged", "an older one");
  fs::create_directory(dir / "f.damaged.1");
  Write(dir / "elsewhere", "precious");
  fs::create_symlink(dir / "elsewhere", dir / "f.damaged.2");  // a planted link
  fs::create_symlink(dir / "missing", dir / "f.damaged.3");    // a link to nothing
  std::string error;
  // A file, a folder, a link and a dangling link hold the first four names, so the file moves to
  // number 4. A plain rename would silently replace the file or either link.
  const auto aside = SetAside(dir / "f", ".damaged", &error);
  ASSERT_TRUE(aside) << error;
  EXPECT_EQ(*aside, dir / "f.damaged.4");
  EXPECT_EQ(Read(*aside), "damaged bytes");
  // Asks about the name itself without following links, to show that the file was moved and not
  // copied.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "f")));
  EXPECT_EQ(Read(dir / "f.damaged"), "an older one");
  EXPECT_EQ(Read(dir / "elsewhere"), "precious");
  EXPECT_TRUE(fs::is_directory(dir / "f.damaged.1"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(FileIOTest, AFileThatCannotBeSetAsideStaysWhereItIs) {
  Write(dir / "f", "keep me");
  Write(dir / "f.damaged", "taken");
  // Together with the name without a number this takes 100 names, up to f.damaged.99. The search
  // ends there with an error, and the file keeps its place.
  for (int number = 1; number <= 99; ++number)
    Write(dir / ("f.damaged." + std::to_string(number)), "taken");
  std::string error;
  EXPECT_FALSE(SetAside(dir / "f", ".damaged", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(dir / "f"), "keep me");
  EXPECT_FALSE(SetAside(dir / "absent", ".damaged", &error));
  EXPECT_FALSE(error.empty());
}

// The name decides what the cleanup may delete, so the pattern is strict: a dot, a file name,
// ".partial-" and exactly 16 lowercase hex digits. Each refused case breaks one part of it or
// lacks it altogether.
TEST_F(FileIOTest, TheWritersTemporariesHaveANameNoPersonPicks) {
  struct Case {
    const char* name;
    bool temporary;
  };
  for (const Case& c :
       {Case{".prefs.partial-0123456789abcdef", true},
        Case{".saved_game.json.partial-ffffffffffffffff", true},
        Case{"prefs.partial-0123456789abcdef", false},    // not hidden
        Case{"..partial-0123456789abcdef", false},        // no file name
        Case{".prefs.partial-0123456789ABCDEF", false},   // capitals
        Case{".prefs.partial-0123456789abcde", false},    // 15 digits
        Case{".prefs.partial-0123456789abcdef0", false},  // 17 digits
        Case{".prefs.partial-0123456789abcdeg", false}, Case{".prefs.Ab3xY9", false},
        Case{"prefs.backup", false}, Case{".prefs.partial-", false}})
    EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
}

TEST_F(FileIOTest, OnlyOldTemporariesOfTheWriterInTheFolderItselfAreRemoved) {
  // One hour is far beyond the 60 seconds passed to the cleanup below. The fresh file has a
  // matching name but keeps its current time, so its age alone saves it.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string stale = ".prefs.partial-0123456789abcdef";
  const std::string stale2 = ".window.json.partial-fedcba9876543210";
  const std::string fresh = ".prefs.partial-00000000000000aa";
  for (const std::string& name : {stale, stale2, fresh, std::string("prefs.backup"),
                                  std::string("prefs.Ab3xY9"), std::string("prefs.zzzzzz")})
    Write(dir / name, "x");
  for (const std::string& name : {stale, stale2, std::string("prefs.backup"),
                                  std::string("prefs.Ab3xY9"), std::string("prefs.zzzzzz")})
    fs::last_write_time(dir / name, old);
  // A folder, a link, and a temporary in a subfolder or behind a linked folder: all kept.
  fs::create_directory(dir / ".d.partial-0123456789abcdef");
  fs::last_write_time(dir / ".d.partial-0123456789abcdef", old);
  Write(dir / "target", "mine");
  // The link's target is old as well, so a cleanup that looked through the link would see an old
  // regular file and wrongly take the link for stale.
  fs::last_write_time(dir / "target", old);
  fs::create_symlink(dir / "target", dir / ".l.partial-0123456789abcdef");
  fs::create_directories(dir / "sub");
  Write(dir / "sub" / stale, "x");
  fs::last_write_time(dir / "sub" / stale, old);

  // The count covers just the two old files with matching names. The old prefs.* files stay
  // because of their names, the folder and the link because of their type.
  EXPECT_EQ(RemoveStaleTemporaries(dir, std::chrono::seconds(60)), 2);
  EXPECT_FALSE(fs::exists(dir / stale));
  EXPECT_FALSE(fs::exists(dir / stale2));
  for (const std::string& name :
       {fresh, std::string("prefs.backup"), std::string("prefs.Ab3xY9"),
        std::string("prefs.zzzzzz"), std::string(".d.partial-0123456789abcdef"),
        std::string("target"), "sub/" + stale})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  // Checks the link itself, since fs::exists would follow it and answer for the target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / ".l.partial-0123456789abcdef")));
}

struct NestingCase {
  std::string json;
  bool within;
};

class JsonNestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(JsonNestingTest, CountsArraysAndObjectsOutsideTexts) {
  // With a limit of 3, an object holding two nested arrays is at the limit and passes, and a third
  // array makes 4 and fails.
  EXPECT_EQ(JsonNestingWithin(GetParam().json, 3), GetParam().within) << GetParam().json;
}

// Brackets inside texts don't count, and the escaped quote in "b" must not end its text, or the
// four brackets after it would be counted. Six pairs side by side are only one level deep, as each
// closes before the next opens. The million open brackets call for an answer that doesn't recurse
// once per level, which could exhaust the stack.
INSTANTIATE_TEST_SUITE_P(Texts, JsonNestingTest,
                         ::testing::Values(NestingCase{"{}", true},
                                           NestingCase{R"({"a": [[1]]})", true},
                                           NestingCase{R"({"a": [[[1]]]})", false},
                                           NestingCase{R"({"a": "[[[[[[", "b": "\"[[[["})", true},
                                           NestingCase{"[][][][][][]", true},
                                           NestingCase{std::string(1000000, '['), false}));

}  // namespace
}  // namespace Platform::FileIO
