// Texts that JSON cannot hold as they are (bytes that are not UTF-8, as a name read from
// elsewhere may have) still let the preferences be saved, with every other value intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "platform/preferences.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;

struct TextCase {
  const char* name;
  std::string text;
  std::string saved;  // what reading the file back gives
};

class PreferencesTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tessellon-text-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder = tmpl;
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_P(PreferencesTextTest, IsSavedAndTheOtherValuesKept) {
  Platform::DebugLog log;
  Platform::Preferences prefs(folder, &log);
  prefs.SetInt("SelecteBoardSize", 6);
  prefs.SetString("Name", GetParam().text);
  ASSERT_TRUE(prefs.Flush());

  Platform::DebugLog again;
  Platform::Preferences reread(folder, &again);
  EXPECT_EQ(reread.GetInt("SelecteBoardSize"), 6);
  EXPECT_EQ(reread.GetString("Name"), GetParam().saved);
  EXPECT_TRUE(again.Lines(Platform::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PreferencesTextTest,
    ::testing::Values(TextCase{"Utf8", "Ana \xc3\xa9", "Ana \xc3\xa9"},
                      TextCase{"ControlAndQuote", "a\n\"b\"\x01", "a\n\"b\"\x01"},
                      TextCase{"CutSequence", "\n\xef", "\n\xef\xbf\xbd"},
                      TextCase{"Latin1", "Jos\xe9", "Jos\xef\xbf\xbd"},
                      TextCase{"EmbeddedZero", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
