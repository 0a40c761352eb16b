/*
 * Runs the settings store against real files: values are set in memory, Flush writes them out, and
 * a second store on the same folder shows what reached the disk. Other tests first put a file in
 * place and check what the store makes of it, what it logs, and what a flush keeps of the old
 * content. Reading leaves the file alone; changes to it are expected from Flush. The last test
 * needs no folder: it covers how the default directory follows from the environment, which it
 * changes for the whole process and then puts back.
 */
#include "platform/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/debug_log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// SetUp clears the folder but does not create it, so a test without WriteFile starts with no
// folder at all and the first flush has to make it.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tessellon-prefs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path File() const { return dir / Preferences::kFileName; }
  void WriteFile(const std::string& content) {
    fs::create_directories(dir);
    std::ofstream(File(), std::ios::binary) << content;
  }
  std::string ReadFile(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Sorted, because a directory is listed in no particular order.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
  DebugLog log;
};

// The inner block destroys the first store before the second is built. The log is shared by both
// and must stay empty, so a missing file at first start is no reason for a warning.
TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
  {
    Preferences prefs(dir, &log);
    prefs.SetInt("SelecteBoardSize", 6);
    prefs.SetInt("Negative", -2147483647 - 1);
    prefs.SetString("MusicEnabled", "False");
    prefs.SetString("Accents", "Español ¿sí? Français ×");
    ASSERT_TRUE(prefs.Flush());
  }
  Preferences again(dir, &log);
  EXPECT_EQ(again.GetInt("SelecteBoardSize", 5), 6);
  EXPECT_EQ(again.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(again.GetString("MusicEnabled", "true"), "False");
  EXPECT_EQ(again.GetString("Accents"), "Español ¿sí? Français ×");
  EXPECT_THAT(log.Entries(), IsEmpty());
}

// Types are not converted: the text "7" is no number for GetInt, and the number 7 is no text for
// GetString. HasKey is asked after the read of "Missing" to show that a read with a fallback does
// not add the key.
TEST_F(PreferencesTest, ReadsGiveTheFallbackForAbsentKeysAndOtherTypesAndCreateNothing) {
  Preferences prefs(dir, &log);
  prefs.SetString("Text", "7");
  prefs.SetInt("Number", 7);
  EXPECT_EQ(prefs.GetInt("Missing", 5), 5);
  EXPECT_EQ(prefs.GetInt("Text", 1), 1);
  EXPECT_EQ(prefs.GetString("Number", "x"), "x");
  EXPECT_FALSE(prefs.HasKey("Missing"));
  EXPECT_TRUE(prefs.HasKey("Number"));
  EXPECT_FALSE(fs::exists(File()));  // nothing written before a flush
}

TEST_F(PreferencesTest, AFlushReplacesTheFileAtomicallyAndLeavesNoTemporaryFile) {
  Preferences prefs(dir, &log);
  prefs.SetInt("A", 1);
  ASSERT_TRUE(prefs.Flush());
  struct stat before {};
  ::stat(File().c_str(), &before);
  prefs.SetInt("A", 2);
  ASSERT_TRUE(prefs.Flush());
  struct stat after {};
  ::stat(File().c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old, not rewritten
  EXPECT_EQ(after.st_mode & 0777, 0600u);  // the player's settings are the player's
  EXPECT_THAT(Entries(), ElementsAre(Preferences::kFileName));
  EXPECT_EQ(Preferences(dir).GetInt("A"), 2);
}

// Failure has to arrive as a false result and one logged error; an exception would end the test.
TEST_F(PreferencesTest, AFlushThatCannotWriteReportsFailure) {
  WriteFile("{}");
  Preferences prefs(File() / "sub", &log);  // a folder below a regular file cannot exist
  prefs.SetInt("A", 1);
  EXPECT_FALSE(prefs.Flush());
  EXPECT_THAT(log.Lines(LogLevel::Error), ElementsAre(HasSubstr("not saved")));
  EXPECT_EQ(ReadFile(File()), "{}");
}

struct DamagedCase {
  const char* name;
  const char* content;
};
class DamagedPreferencesTest : public PreferencesTest,
                               public ::testing::WithParamInterface<DamagedCase> {};

// The order matters: the file is compared once before the flush, when it must still hold the
// damaged bytes, and its copy after it, when the new file has taken the name.
TEST_P(DamagedPreferencesTest, GivesEmptyPreferencesOneWarningAndKeepsTheFileUntilTheNextFlush) {
  WriteFile(GetParam().content);
  Preferences prefs(dir, &log);
  EXPECT_FALSE(prefs.HasKey("SelecteBoardSize"));
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre(HasSubstr(File().string())));
  EXPECT_EQ(ReadFile(File()), GetParam().content);  // untouched by reading

  prefs.SetInt("SelecteBoardSize", 4);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(Preferences(dir).GetInt("SelecteBoardSize"), 4);
  // What the damaged file held is kept beside the new one.
  EXPECT_EQ(ReadFile(dir / (std::string(Preferences::kFileName) + ".damaged")), GetParam().content);
}

// An empty file counts as damaged, not as a store without entries, and so does valid JSON whose
// top level is an array. The literal of the last case is split because "E" is a hex digit and
// would be read as part of \x7f.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreferencesTest,
    ::testing::Values(DamagedCase{"Truncated", "{\"SelecteBoardSize\": 6, \"Mus"},
                      DamagedCase{"Empty", ""}, DamagedCase{"NotAnObject", "[1, 2, 3]"},
                      DamagedCase{"Binary",
                                  "\x7f"
                                  "ELF\x01\x02"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// C to F are neither 32-bit integers nor texts; 99999999999 is too large for one. Their keys still
// count as present, and the four share a single warning.
TEST_F(PreferencesTest, EntriesOfOtherTypesAreNotReadButSavedAsTheyWere) {
  WriteFile(R"({"A": 3, "B": "x", "C": 1.5, "D": [1, {"k": null}], "E": 99999999999, "F": true,)"
            R"( "G": 2})");
  Preferences prefs(dir, &log);
  EXPECT_EQ(prefs.GetInt("A"), 3);
  EXPECT_EQ(prefs.GetString("B"), "x");
  for (const char* key : {"C", "D", "E", "F"}) {
    EXPECT_EQ(prefs.GetInt(key, -7), -7) << key;
    EXPECT_EQ(prefs.GetString(key, "none"), "none") << key;
    EXPECT_TRUE(prefs.HasKey(key)) << key;
  }
  EXPECT_THAT(log.Lines(LogLevel::Warning), SizeIs(1));

  prefs.SetInt("A", 4);
  prefs.SetInt("G", 5);  // a written key takes the new value, whatever it held
  prefs.SetString("F", "False");
  ASSERT_TRUE(prefs.Flush());
  // Compared as parsed JSON, so spacing and the order of keys play no part.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(File())),
            nlohmann::json::parse(R"({"A": 4, "B": "x", "C": 1.5, "D": [1, {"k": null}],)"
                                  R"( "E": 99999999999, "F": "False", "G": 5})"));
}

TEST_F(PreferencesTest, ADirectoryUnreadableAsAFileIsDamagedNotACrash) {
  fs::create_directories(File());  // a folder where the file should be
  Preferences prefs(dir, &log);
  EXPECT_THAT(log.Lines(LogLevel::Warning), SizeIs(1));
  // Fails although no value was set, so the refusal does not depend on there being a change to
  // save.
  EXPECT_FALSE(prefs.Flush());  // cannot rename over a folder, which is left as it was
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST(PreferencesDirectoryTest, FollowsAnAbsoluteXdgConfigHomeThenHome) {
  // getenv gives null for an unset variable, which a std::string cannot be built from. The value
  // is copied because the setenv calls below may invalidate the pointer.
  std::string savedXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(Preferences::DefaultDirectory("tessellon"), fs::path("/x/config/tessellon"));
  // An empty value counts as unset, so the path falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(Preferences::DefaultDirectory("tessellon"), fs::path("/home/p/.config/tessellon"));
  for (const char* relative : {"config", "./config", "../x/config"}) {
    setenv("XDG_CONFIG_HOME", relative, 1);  // not absolute: ignored
    EXPECT_EQ(Preferences::DefaultDirectory("tessellon"), fs::path("/home/p/.config/tessellon"))
        << relative;
  }
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  // With neither variable there is no folder to name, and the result is empty rather than a
  // relative path.
  EXPECT_EQ(Preferences::DefaultDirectory("tessellon"), std::nullopt);
  // Both variables are unset at this point, so one that was absent at the start stays absent.
  if (!savedXdg.empty()) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace Platform
