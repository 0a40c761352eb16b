/*
 * Checks how the ad unit identifiers are read, first from a text and then from a file. The table
 * of cases feeds ParseAdUnitSettings and compares both identifiers and the number of warnings. The
 * file tests give each test its own directory and collect the warnings through Load.
 */
#include "ads/ad_unit_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Corvanta::Tessellon {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Taken from the type's own defaults, so the expectations follow when those change.
const AdUnitSettings kDefaults;

struct ParseCase {
  const char* name;
  std::string json;
  std::string banner;        // expected, empty = the default
  std::string interstitial;  // expected, empty = the default
  int warnings;
  // Prints the name alone, so that a failure does not print the whole text, which is a million
  // brackets long in one case.
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseAdUnitSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAdUnitSettingsTest, KeepsEachUnusableIdentifierAtItsDefault) {
  const ParseCase& c = GetParam();
  std::vector<std::string> warnings;
  const AdUnitSettings got =
      ParseAdUnitSettings(c.json, [&](std::string_view w) { warnings.emplace_back(w); });
  EXPECT_EQ(got.bannerAdUnitId, c.banner.empty() ? kDefaults.bannerAdUnitId : c.banner);
  EXPECT_EQ(got.interstitialAdUnitId,
            c.interstitial.empty() ? kDefaults.interstitialAdUnitId : c.interstitial);
  EXPECT_THAT(warnings, SizeIs(c.warnings));
}

// Warnings are counted per bad identifier when the text is a usable object: an empty string beside
// a null gives 2. A text refused as a whole gives 1 and leaves both at their defaults, so the
// cut-off object does not yield its "b/1". In DeepInsideAnUnusedKey the 16 arrays inside the
// object make 17 levels, and the good banner is dropped with the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAdUnitSettingsTest,
    ::testing::Values(
        ParseCase{"Both", R"({"bannerAdUnitId":"b/1","interstitialAdUnitId":"i/2"})", "b/1", "i/2",
                  0},
        ParseCase{"OnlyBanner", R"({"bannerAdUnitId":"b/1"})", "b/1", "", 0},
        ParseCase{"EmptyObject", "{}", "", "", 0},
        ParseCase{"UnknownKeysIgnored", R"({"other":1,"interstitialAdUnitId":"i/2"})", "", "i/2",
                  0},
        ParseCase{"NumberIdentifier", R"({"bannerAdUnitId":7,"interstitialAdUnitId":"i/2"})", "",
                  "i/2", 1},
        ParseCase{"EmptyIdentifier", R"({"bannerAdUnitId":"","interstitialAdUnitId":null})", "", "",
                  2},
        ParseCase{"NotJson", "banner=b/1", "", "", 1}, ParseCase{"EmptyText", "", "", "", 1},
        ParseCase{"ArrayNotObject", R"(["b/1","i/2"])", "", "", 1},
        ParseCase{"TruncatedObject", R"({"bannerAdUnitId":"b/1")", "", "", 1},
        // A deep text is refused before the parser recurses into it.
        ParseCase{"MillionsOfBrackets", std::string(1'000'000, '['), "", "", 1},
        ParseCase{
            "DeepInsideAnUnusedKey",
            R"({"bannerAdUnitId":"b/1","x":)" + std::string(16, '[') + std::string(16, ']') + "}",
            "", "", 1},
        ParseCase{"BracketsInsideTextsDoNotCount", R"({"bannerAdUnitId":"[[[[[[[[[[[[[[[[[[[[/1"})",
                  "[[[[[[[[[[[[[[[[[[[[/1", "", 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

// This text raises a warning, as the NotJson case shows, so the call does reach the point where a
// sink would be used.
TEST(ParseAdUnitSettingsTest, ToleratesNoWarningSink) {
  EXPECT_EQ(ParseAdUnitSettings("not json"), kDefaults);
}

class LoadAdUnitSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running at the same time apart; the removal
    // below clears what an interrupted run may have left.
    _dir = std::filesystem::temp_directory_path() /
           ("ts_ads_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  AdUnitSettings Load(const std::filesystem::path& path) {
    // Copies each warning, since the view need not outlive the callback.
    return LoadAdUnitSettings(path, [&](std::string_view w) { _warnings.emplace_back(w); });
  }

  std::filesystem::path _dir;
  std::vector<std::string> _warnings;
};

TEST_F(LoadAdUnitSettingsTest, MissingFileGivesTheDefaultsSilently) {
  EXPECT_EQ(Load(_dir / "ads.json"), kDefaults);
  EXPECT_THAT(_warnings, IsEmpty());
}

TEST_F(LoadAdUnitSettingsTest, ReadsTheFile) {
  std::ofstream(_dir / "ads.json") << R"({"bannerAdUnitId":"b/1","interstitialAdUnitId":"i/2"})";
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Load(_dir / "ads.json"), (AdUnitSettings{"b/1", "i/2"}));
  EXPECT_THAT(_warnings, IsEmpty());
}

TEST_F(LoadAdUnitSettingsTest, AFileOverAMebibyteIsNotReadAndWarns) {
  std::ofstream(_dir / "ads.json") << R"({"bannerAdUnitId":"b/1"})";
  // The stream above is a temporary, closed at the end of its statement, so the text is on disk
  // before the file grows to one byte over the limit. The added zero bytes could also fail as
  // JSON, which is why the wording of the warning is checked below.
  std::filesystem::resize_file(_dir / "ads.json", kMaxAdConfigBytes + 1);
  EXPECT_EQ(Load(_dir / "ads.json"), kDefaults);
  ASSERT_THAT(_warnings, SizeIs(1));
  EXPECT_THAT(_warnings[0], HasSubstr("larger than"));
}

// Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
// content.
TEST_F(LoadAdUnitSettingsTest, ADeviceIsNotReadAndWarns) {
  EXPECT_EQ(Load("/dev/zero"), kDefaults);
  ASSERT_THAT(_warnings, SizeIs(1));
  EXPECT_THAT(_warnings[0], HasSubstr("not a regular file"));
}

TEST_F(LoadAdUnitSettingsTest, UnreadablePathWarnsAndGivesTheDefaults) {
  EXPECT_EQ(Load(_dir), kDefaults);  // a directory, not a file
  ASSERT_THAT(_warnings, SizeIs(1));
  // The warning must name the path that could not be read.
  EXPECT_THAT(_warnings[0], HasSubstr(_dir.string()));
}

}  // namespace
}  // namespace Corvanta::Tessellon
