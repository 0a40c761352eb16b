// The preferences file as a player's machine may hold it: unreadable, huge, deeply nested,
// behind a symbolic link, with a planted copy name, or with temporaries of a killed save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/debug_log.h"
#include "platform/preferences.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PreferencesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-prefs-files-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(File(), fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  fs::path File() const { return dir / Preferences::kFileName; }
  fs::path Damaged(const std::string& more = "") const {
    return dir / (std::string(Preferences::kFileName) + ".damaged" + more);
  }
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
  DebugLog log;
};

// A file that is there but cannot be read is never replaced: the store runs on defaults.
struct UnreadableCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  bool needsNonRoot = false;
};

class UnreadablePreferencesTest : public PreferencesFilesTest,
                                  public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePreferencesTest, RunsOnDefaultsSaysSoAndNeverSavesOverIt) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  GetParam().make(File());
  struct stat before {};
  ASSERT_EQ(::lstat(File().c_str(), &before), 0);

  Preferences prefs(dir, &log);
  EXPECT_FALSE(prefs.HasKey("SelecteBoardSize"));
  EXPECT_TRUE(prefs.FileUnreadable());
  EXPECT_THAT(log.Lines(LogLevel::Warning),
              ElementsAre(AllOf(HasSubstr(File().string()), HasSubstr("not be saved over"))));
  prefs.SetInt("SelecteBoardSize", 4);
  EXPECT_FALSE(prefs.Flush());
  EXPECT_FALSE(prefs.Flush());
  EXPECT_THAT(log.Lines(LogLevel::Error), SizeIs(2));

  struct stat after {};
  ASSERT_EQ(::lstat(File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no copy, no temporary";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePreferencesTest,
    ::testing::Values(
        UnreadableCase{"NoPermission",
                       [](const fs::path& f) {
                         std::ofstream(f) << R"({"SelecteBoardSize": 6})";
                         fs::permissions(f, fs::perms::none);
                       },
                       true},
        UnreadableCase{"LinkLoop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
        UnreadableCase{"Folder", [](const fs::path& f) { fs::create_directory(f); }},
        UnreadableCase{"Pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Too large or too deep for a settings file: refused before parsing, kept whole as a copy.
struct OversizeCase {
  const char* name;
  std::string content;
};

class OversizePreferencesTest : public PreferencesFilesTest,
                                public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizePreferencesTest, IsDamagedAndItsCopyIsWhole) {
  Write(File(), GetParam().content);
  Preferences prefs(dir, &log);
  EXPECT_FALSE(prefs.FileUnreadable());
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre(HasSubstr(File().string())));
  EXPECT_FALSE(prefs.HasKey("A"));
  prefs.SetInt("A", 1);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Read(Damaged()), GetParam().content);
  EXPECT_EQ(Preferences(dir).GetInt("A"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizePreferencesTest,
    ::testing::Values(OversizeCase{"OverOneMebibyte",
                                   "{\"A\": \"" + std::string(Preferences::kMaxFileBytes, 'x') +
                                       "\"}"},
                      OversizeCase{"DeepArrays", "{\"A\": " + std::string(200000, '[')},
                      OversizeCase{"SeventeenLevels",
                                   "{\"A\": " + std::string(16, '[') + std::string(16, ']') + "}"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PreferencesFilesTest, SixteenLevelsAreStillAFile) {
  const std::string deep = std::string(15, '[') + std::string(15, ']');
  Write(File(), "{\"A\": " + deep + ", \"B\": 2}");
  Preferences prefs(dir, &log);
  EXPECT_THAT(log.Lines(LogLevel::Warning), SizeIs(1));  // A is kept, not read
  EXPECT_EQ(prefs.GetInt("B"), 2);
}

TEST_F(PreferencesFilesTest, TheWarningAboutKeptValuesIsShortAndPrintable) {
  Write(File(), R"({"\u001b[2J": 1.5, "b": [], "c": {}, "d": true, "e": null, "f": 0.5,)"
                R"( ")" +
                    std::string(5000, 'k') + R"(": false})");
  Preferences prefs(dir, &log);
  const auto warnings = log.Lines(LogLevel::Warning);
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("\"?[2J\""));
  EXPECT_THAT(warnings[0], HasSubstr("and 2 more"));
  EXPECT_LT(warnings[0].size(), 400u);
  for (unsigned char c : warnings[0]) EXPECT_GE(c, 0x20);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_THAT(Read(File()), HasSubstr(std::string(5000, 'k')));  // kept whole all the same
}

TEST_F(PreferencesFilesTest, APlantedCopyNameIsNeitherFollowedNorReplaced) {
  Write(dir / "victim", "precious");
  Write(Damaged(), "an older copy");
  fs::create_symlink(dir / "victim", Damaged(".1"));
  Write(File(), "{broken");
  Preferences prefs(dir, &log);
  prefs.SetInt("A", 1);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Read(dir / "victim"), "precious");
  EXPECT_EQ(Read(Damaged()), "an older copy");
  EXPECT_EQ(Read(Damaged(".2")), "{broken");
  // One copy per damaged file: the next save makes none.
  ASSERT_TRUE(prefs.Flush());
  EXPECT_FALSE(fs::exists(Damaged(".3")));
}

TEST_F(PreferencesFilesTest, AFileBehindALinkIsSavedIntoItsTarget) {
  fs::create_directories(dir / "dotfiles");
  Write(dir / "dotfiles" / "tessellon.json", R"({"SelecteBoardSize": 6})");
  fs::create_symlink("dotfiles/tessellon.json", File());
  Preferences prefs(dir, &log);
  EXPECT_EQ(prefs.GetInt("SelecteBoardSize"), 6);
  prefs.SetInt("SelecteBoardSize", 4);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File())));
  EXPECT_EQ(Preferences(dir).GetInt("SelecteBoardSize"), 4);
  EXPECT_THAT(Read(dir / "dotfiles" / "tessellon.json"), HasSubstr("\"SelecteBoardSize\": 4"));
  EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(PreferencesFilesTest, StaleTemporariesOfAKilledSaveAreRemovedAtStart) {
  const std::string name = Preferences::kFileName;
  Write(File(), R"({"A": 1})");
  Write(dir / (name + ".k1LL3d"), std::string(4096, '{'));
  fs::last_write_time(dir / (name + ".k1LL3d"),
                      fs::file_time_type::clock::now() - std::chrono::minutes(5));
  Write(dir / (name + ".n0wnow"), "{}");  // a save in progress in another run
  Write(dir / "notes.txt", "mine");
  fs::last_write_time(dir / "notes.txt",
                      fs::file_time_type::clock::now() - std::chrono::minutes(5));

  Preferences prefs(dir, &log);
  EXPECT_EQ(prefs.GetInt("A"), 1);
  EXPECT_FALSE(fs::exists(dir / (name + ".k1LL3d")));
  EXPECT_TRUE(fs::exists(dir / (name + ".n0wnow")));
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

}  // namespace
}  // namespace Platform
