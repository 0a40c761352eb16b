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
#include <iterator>
#include <optional>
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

// Each test works in a folder of its own, named after the process and the test, so runs side by
// side do not meet. Several tests count the entries of `dir`, so nothing may be put there beyond
// what the test itself makes.
class PreferencesFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterized test holds a slash before the case name; left in, it would make
    // a folder within a folder.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-prefs-files-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload keeps this from throwing when the test left no file, or a link that
    // leads nowhere.
    fs::permissions(File(), fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  fs::path File() const { return dir / Preferences::kFileName; }
  // `more` is the number a further copy gets: Damaged(".1") is the file name followed by
  // ".damaged.1".
  fs::path Damaged(const std::string& more = "") const {
    return dir / (std::string(Preferences::kFileName) + ".damaged" + more);
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a store opens it.
  static void Write(const fs::path& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
  }
  // A file that cannot be opened reads as "", so a missing copy shows up as a mismatch with the
  // content expected.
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
  // Permission bits do not stop root, so such a case would be readable there and is skipped.
  bool needsNonRoot = false;
};

class UnreadablePreferencesTest : public PreferencesFilesTest,
                                  public ::testing::WithParamInterface<UnreadableCase> {};

// The store must get past each case without hanging or throwing: a plain blocking open of a pipe
// for reading, for one, would wait for a writer that never comes.
TEST_P(UnreadablePreferencesTest, RunsOnDefaultsSaysSoAndNeverSavesOverIt) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  GetParam().make(File());
  struct stat before {};
  // lstat looks at the entry itself; stat would follow the link of the LinkLoop case and fail.
  ASSERT_EQ(::lstat(File().c_str(), &before), 0);

  Preferences prefs(dir, &log);
  EXPECT_FALSE(prefs.HasKey("SelecteBoardSize"));
  EXPECT_TRUE(prefs.FileUnreadable());
  EXPECT_THAT(log.Lines(LogLevel::Warning),
              ElementsAre(AllOf(HasSubstr(File().string()), HasSubstr("not be saved over"))));
  prefs.SetInt("SelecteBoardSize", 4);
  EXPECT_FALSE(prefs.Flush());
  // A refused save does not lift the refusal: the second flush fails as well and logs an error of
  // its own, hence the two below.
  EXPECT_FALSE(prefs.Flush());
  EXPECT_THAT(log.Lines(LogLevel::Error), SizeIs(2));

  struct stat after {};
  ASSERT_EQ(::lstat(File().c_str(), &after), 0);
  // A file renamed over the old one would change the inode; a rewrite in place would keep it but
  // move the modification time.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no copy, no temporary";
}

// LinkLoop links the file to its own bare name, which resolves in the same folder to the link
// again, so following it never ends.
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

// Reading only warns; the copy is looked for after the flush, which puts the new file in place.
// The last check goes through a second store, so the value comes from the disk and not from
// memory.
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

// The first case wraps kMaxFileBytes letters in 9 bytes of JSON, so it is 9 bytes over the cap.
// SeventeenLevels is well-formed: the object counts as one level and the 16 arrays in it make 17,
// so nothing but the depth is wrong with it.
INSTANTIATE_TEST_SUITE_P(
    Files, OversizePreferencesTest,
    ::testing::Values(OversizeCase{"OverOneMebibyte",
                                   "{\"A\": \"" + std::string(Preferences::kMaxFileBytes, 'x') +
                                       "\"}"},
                      OversizeCase{"DeepArrays", "{\"A\": " + std::string(200000, '[')},
                      OversizeCase{"SeventeenLevels",
                                   "{\"A\": " + std::string(16, '[') + std::string(16, ']') + "}"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The object and 15 arrays make 16 levels, the deepest that is accepted. Together with
// SeventeenLevels this pins the limit from both sides.
TEST_F(PreferencesFilesTest, SixteenLevelsAreStillAFile) {
  const std::string deep = std::string(15, '[') + std::string(15, ']');
  Write(File(), "{\"A\": " + deep + ", \"B\": 2}");
  Preferences prefs(dir, &log);
  EXPECT_THAT(log.Lines(LogLevel::Warning), SizeIs(1));  // A is kept, not read
  EXPECT_EQ(prefs.GetInt("B"), 2);
}

// None of the seven values is a 32-bit integer or a text, so all go into one warning: five are
// named and "and 2 more" stands for the rest. Key names come from the file, so the escape
// character must come out as "?" and the 5000-letter key must not fill the log.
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
  // Read as unsigned, since a byte above 0x7f could be negative as a plain char and fail the
  // comparison.
  for (unsigned char c : warnings[0]) EXPECT_GE(c, 0x20);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_THAT(Read(File()), HasSubstr(std::string(5000, 'k')));  // kept whole all the same
}

TEST_F(PreferencesFilesTest, APlantedCopyNameIsNeitherFollowedNorReplaced) {
  Write(dir / "victim", "precious");
  Write(Damaged(), "an older copy");
  // Opening this name for writing would go through the link and overwrite the victim. A name held
  // by a link therefore counts as taken, just like the one held by the older copy, and the first
  // free one is ".damaged.2".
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

// Renaming a new file over the link would turn it into a plain file and leave 6 in the target. So
// the test checks three things: the link is still a link, the value reads back through it, and the
// target itself holds the 4.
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

// The clean-up is done by the constructor; nothing is flushed here. A file goes when both its name
// and its age fit: `inProgress` has the same kind of name as the other two and is spared for being
// fresh. The temporaries of the saved game are cleared by this store too.
TEST_F(PreferencesFilesTest, StaleTemporariesOfAKilledSaveAreRemovedAtStart) {
  const auto fiveMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  Write(File(), R"({"A": 1})");
  const fs::path killed = dir / ".preferences.json.partial-0123456789abcdef";
  const fs::path killedGame = dir / ".saved_game.json.partial-0123456789abcdef";
  const fs::path inProgress = dir / ".preferences.json.partial-fedcba9876543210";
  for (const fs::path& p : {killed, killedGame, inProgress}) Write(p, std::string(4096, '{'));
  fs::last_write_time(killed, fiveMinutesAgo);
  fs::last_write_time(killedGame, fiveMinutesAgo);
  // The player's own files, however they are named.
  const std::string name = Preferences::kFileName;
  for (const std::string& mine : {name + ".backup", name + ".k1LL3d", std::string("notes.txt")}) {
    Write(dir / mine, "mine");
    // As old as the temporaries that are removed, so it can only be the name that spares them.
    fs::last_write_time(dir / mine, fiveMinutesAgo);
  }

  Preferences prefs(dir, &log);
  EXPECT_EQ(prefs.GetInt("A"), 1);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(killedGame));
  EXPECT_TRUE(fs::exists(inProgress));  // a save in progress in another run
  for (const std::string& mine : {name + ".backup", name + ".k1LL3d", std::string("notes.txt")})
    EXPECT_EQ(Read(dir / mine), "mine") << mine;
}

// Through a link, the clean-up stays in the game's folder: the folder of the link's target is
// someone else's.
TEST_F(PreferencesFilesTest, TheCleanUpNeverTouchesTheFolderBehindALink) {
  const fs::path dotfiles = dir / "dotfiles";
  fs::create_directories(dotfiles);
  Write(dotfiles / "preferences.json", R"({"A": 1})");
  const fs::path game = dir / "game";
  fs::create_directories(game);
  fs::create_symlink(dotfiles / "preferences.json", game / Preferences::kFileName);
  // Far older than the five minutes that are enough for removal in the test above, and one of the
  // names is a temporary's. Only the folder they are in can spare these files.
  const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* mine :
       {"preferences.json.backup", ".preferences.json.partial-0123456789abcdef"}) {
    Write(dotfiles / mine, "mine");
    fs::last_write_time(dotfiles / mine, hoursAgo);
  }
  Preferences prefs(game, &log);
  EXPECT_EQ(prefs.GetInt("A"), 1);
  EXPECT_EQ(Read(dotfiles / "preferences.json.backup"), "mine");
  EXPECT_EQ(Read(dotfiles / ".preferences.json.partial-0123456789abcdef"), "mine");
}

// Every value the file held is saved again exactly as it stood, whichever key is written;
// only 32-bit integers and texts are read.
struct KeptValueCase {
  const char* name;
  std::string json;
  // With both fields empty, neither getter reads the value and each gives its fallback, yet the
  // value must still be saved.
  std::optional<int32_t> number;    // what GetInt gives, when it reads it
  std::optional<std::string> text;  // what GetString gives, when it reads it
};

class KeptValueTest : public PreferencesFilesTest,
                      public ::testing::WithParamInterface<KeptValueCase> {};

// The spacing around the values is odd on purpose: the tab after the colon and the space before
// the comma are replaced by the store's own layout, while the text of the value itself comes
// through unchanged.
TEST_P(KeptValueTest, IsReadOnlyWhenItFitsAndSavedAgainByteForByte) {
  Write(File(), "{ \"A\":\t" + GetParam().json + " ,\"B\" : 2}");
  Preferences prefs(dir, &log);
  // No case holds -7 or "none", so a fallback cannot be mistaken for a value that was read.
  EXPECT_EQ(prefs.GetInt("A", -7), GetParam().number.value_or(-7));
  EXPECT_EQ(prefs.GetString("A", "none"), GetParam().text.value_or("none"));
  prefs.SetInt("B", 3);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_THAT(Read(File()), HasSubstr("\"A\": " + GetParam().json + ",\n"));
  Preferences again(dir);
  EXPECT_EQ(again.GetInt("A", -7), GetParam().number.value_or(-7));
  EXPECT_EQ(again.GetInt("B"), 3);
}

// Cut down to 32 bits, 4294967295 would read as -1 and 2147483648 as the smallest integer; out of
// range must give the fallback instead. "-0" reads as 0 but may not be saved as "0", and 1E2 is no
// integer here although it equals 100. The "}]" inside the text of NestedObject must not end the
// value early.
INSTANTIATE_TEST_SUITE_P(
    Values, KeptValueTest,
    ::testing::Values(
        KeptValueCase{"LargestUnsigned", "18446744073709551615", std::nullopt, std::nullopt},
        KeptValueCase{"TwoToThe32MinusOne", "4294967295", std::nullopt, std::nullopt},
        KeptValueCase{"JustOverInt32", "2147483648", std::nullopt, std::nullopt},
        KeptValueCase{"JustUnderInt32", "-2147483649", std::nullopt, std::nullopt},
        KeptValueCase{"LargestInt32", "2147483647", 2147483647, std::nullopt},
        KeptValueCase{"SmallestInt32", "-2147483648", -2147483647 - 1, std::nullopt},
        KeptValueCase{"MinusZero", "-0", 0, std::nullopt},
        KeptValueCase{"ManyDigits", "1.2345678901234567890e29", std::nullopt, std::nullopt},
        KeptValueCase{"Exponent", "1E2", std::nullopt, std::nullopt},
        KeptValueCase{"EscapedText", R"("caf\u00e9 \/")", std::nullopt, "caf\xc3\xa9 /"},
        KeptValueCase{"SpacedArray", "[1,2 ,\n 3]", std::nullopt, std::nullopt},
        KeptValueCase{"NestedObject", R"({"k":  null, "s": "}]"})", std::nullopt, std::nullopt},
        KeptValueCase{"True", "true", std::nullopt, std::nullopt}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PreferencesFilesTest, AnEscapedKeyIsSavedAsItStoodAndAWrittenOneAnew) {
  Write(File(), R"({"\u0041b": 1, "C": 2})");
  Preferences prefs(dir, &log);
  EXPECT_EQ(prefs.GetInt("Ab"), 1);
  prefs.SetInt("C", 5);
  prefs.SetString("D\"", "x");
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Read(File()), "{\n  \"\\u0041b\": 1,\n  \"C\": 5,\n  \"D\\\"\": \"x\"\n}\n");
}

// A file the store cannot hold as it is: damaged, and its bytes kept whole aside.
struct UnholdableCase {
  const char* name;
  std::string content;
  const char* reason;
};

class UnholdablePreferencesTest : public PreferencesFilesTest,
                                  public ::testing::WithParamInterface<UnholdableCase> {};

// One fault condemns the whole file: "A" is not there even where its first value could have been
// read.
TEST_P(UnholdablePreferencesTest, IsDamagedAndKeptWhole) {
  Write(File(), GetParam().content);
  Preferences prefs(dir, &log);
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre(HasSubstr(GetParam().reason)));
  EXPECT_FALSE(prefs.HasKey("A"));
  prefs.SetInt("Z", 1);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Read(Damaged()), GetParam().content);
  EXPECT_EQ(Preferences(dir).GetInt("Z"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnholdablePreferencesTest,
    ::testing::Values(
        UnholdableCase{"BytesAfterANul", std::string("{\"A\": 1}\0{\"B\": 2}", 17), "NUL"},
        UnholdableCase{"ANulInAText", std::string("{\"A\": \"x\0y\"}", 12), "NUL"},
        UnholdableCase{"AKeyTwice", R"({"A": 1, "B": 2, "A": 3})", "\"A\" twice"},
        UnholdableCase{"AKeyTwiceEscaped", R"({"A": 1, "\u0041": 3})", "\"A\" twice"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A file over the cap may be sparse and huge: it is renamed aside, never copied.
TEST_F(PreferencesFilesTest, AFileOverTheCapIsRenamedAsideNotCopied) {
  { std::ofstream(File(), std::ios::binary) << "{\"A\": 1}"; }
  // The added part reads as zero bytes, yet the warning is about the size and not about a NUL: the
  // cap is checked first.
  fs::resize_file(File(), std::uintmax_t{64} << 20);  // sparse: 64 MiB that take no disk
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
  Preferences prefs(dir, &log);
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre(HasSubstr("larger than")));
  prefs.SetInt("Z", 1);
  ASSERT_TRUE(prefs.Flush());
  struct stat aside {};
  ASSERT_EQ(::stat(Damaged().c_str(), &aside), 0);
  // The same inode shows a rename; a copy would be a new file with another one.
  EXPECT_EQ(aside.st_ino, before.st_ino);
  EXPECT_EQ(aside.st_size, before.st_size);
  EXPECT_EQ(Preferences(dir).GetInt("Z"), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// Behind a link, a damaged file is someone else's to mend: nothing is copied, moved or written.
TEST_F(PreferencesFilesTest, ADamagedFileBehindALinkIsLeftAsItIs) {
  fs::create_directories(dir / "dotfiles");
  const std::string content = R"({"A": 1, "A": 2})";
  Write(dir / "dotfiles" / "prefs.json", content);
  fs::create_symlink("dotfiles/prefs.json", File());
  Preferences prefs(dir, &log);
  prefs.SetInt("Z", 1);
  // The flush would have to put a copy aside before writing, so here it fails and `Z` stays in
  // memory only.
  EXPECT_FALSE(prefs.Flush());
  EXPECT_THAT(log.Lines(LogLevel::Error), ElementsAre(HasSubstr("link")));
  EXPECT_EQ(Read(dir / "dotfiles" / "prefs.json"), content);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File())));
  // The folder "dotfiles" and the link make the two entries; a copy or temporary on either side of
  // the link would raise one of the counts.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace Platform
