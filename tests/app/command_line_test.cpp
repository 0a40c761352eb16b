/*
 * Checks the command-line parser against two tables, then the help text. Each accepted word list
 * is compared with a whole CommandLine, built from the defaults by changing just the fields the
 * words should set, so a parser that disturbs another field fails as well. Each rejected list must
 * raise an ArgumentError that names the option at fault and gives the reason. A new option needs a
 * row in the tables and an entry in the help test's list.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "common/errors.h"

namespace Corvanta::Tessellon::App {
namespace {

using ::testing::HasSubstr;

// The views in the tables point at string literals, which live as long as the program, so the
// cases can be copied freely.
CommandLine Parse(const std::vector<std::string_view>& args) {
  return ParseCommandLine(args);
}

// Takes a plain function pointer, so only lambdas without captures fit. It lets a table row state
// its differences from the defaults in one expression.
CommandLine With(void (*change)(CommandLine&)) {
  CommandLine line;
  change(line);
  return line;
}

struct GoodCase {
  const char* name;
  std::vector<std::string_view> args;
  CommandLine expected;
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

// Relies on CommandLine's equality: a field left out of that comparison would go unchecked in
// every row.
TEST_P(GoodCommandLine, GivesTheOptions) {
  EXPECT_EQ(Parse(GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCommandLine,
    ::testing::Values(
        GoodCase{"Nothing", {}, {}},
        GoodCase{"Help", {"--help"}, With([](CommandLine& l) { l.help = true; })},
        GoodCase{"ShortHelp", {"-h"}, With([](CommandLine& l) { l.help = true; })},
        GoodCase{"Version", {"--version"}, With([](CommandLine& l) { l.version = true; })},
        GoodCase{"SceneAsNextWord", {"--scene", "2"}, With([](CommandLine& l) { l.scene = 2; })},
        GoodCase{"SceneAfterEquals", {"--scene=3"}, With([](CommandLine& l) { l.scene = 3; })},
        GoodCase{"LastRepeatWins", {"--scene", "1", "--scene", "0"}, With([](CommandLine& l) {
                   // Scene 1 is read first and then replaced by 0: a repeated option is accepted,
                   // not an error.
                   l.scene = 0;
                 })},
        GoodCase{"Prefs", {"--prefs", "/tmp/a b"}, With([](CommandLine& l) {
                   // The space survives because words arrive already separated; the parser must
                   // not split them again.
                   l.prefsDirectory = "/tmp/a b";
                 })},
        GoodCase{"Spanish", {"--language", "es"}, With([](CommandLine& l) { l.language = 34; })},
        GoodCase{"FrenchLocale", {"--language=fr_CA.UTF-8"}, With([](CommandLine& l) {
                   // The territory and encoding after the language do not matter: "fr_CA.UTF-8"
                   // gives 14.
                   l.language = 14;
                 })},
        GoodCase{"GermanIsADeviceLanguage", {"--language", "de"}, With([](CommandLine& l) {
                   l.language = 15;
                 })},
        GoodCase{"AnyLanguageCode", {"--language", "ja_JP"}, With([](CommandLine& l) {
                   // "ja_JP" is accepted and gives 42, whereas "!!" in the table of errors is
                   // refused for its form.
                   l.language = 42;
                 })},
        GoodCase{"Size", {"--size", "720x1280"}, With([](CommandLine& l) {
                   // Width comes first. sizeGiven is set along with the size, so a caller can tell
                   // a requested size from the default.
                   l.size = {720, 1280};
                   l.sizeGiven = true;
                 })},
        GoodCase{"SizeCapitalX", {"--size=1X2"}, With([](CommandLine& l) {
                   // Either case of the separator works, and 1 is accepted as a side, while 0 is
                   // out of range in the table of errors.
                   l.size = {1, 2};
                   l.sizeGiven = true;
                 })},
        GoodCase{"AdsNone", {"--ads", "none"}, With([](CommandLine& l) { l.ads = AdsMode::None; })},
        GoodCase{"AdsTest", {"--ads", "test"}, With([](CommandLine& l) { l.ads = AdsMode::Test; })},
        GoodCase{"AdsFail", {"--ads=fail"}, With([](CommandLine& l) { l.ads = AdsMode::Fail; })},
        // The older names: "off" is no ads, "on" the test network.
        GoodCase{"AdsOff", {"--ads", "off"}, With([](CommandLine& l) { l.ads = AdsMode::None; })},
        GoodCase{"AdsOn", {"--ads", "on"}, With([](CommandLine& l) { l.ads = AdsMode::Test; })},
        GoodCase{"Verbose", {"--verbose"}, With([](CommandLine& l) { l.verbose = true; })},
        GoodCase{"HeadlessFrames", {"--headless", "--frames", "60"}, With([](CommandLine& l) {
                   l.headless = true;
                   l.frames = 60;
                 })},
        GoodCase{"ScriptAndScreenshot",
                 {"--script", "s.txt", "--screenshot=out/last.png"},
                 With([](CommandLine& l) {
                   // Mixes both spellings in one command line: the value as the next word and the
                   // value after "=".
                   l.script = "s.txt";
                   l.screenshot = "out/last.png";
                 })}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The argument is the option without its value: "--prefs-dir=/tmp" must be reported as
// "--prefs-dir".
struct BadCase {
  const char* name;
  std::vector<std::string_view> args;
  const char* argument;  // the argument the error names
  const char* message;   // part of the message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesTheArgument) {
  try {
    Parse(GetParam().args);
    // Reached only when nothing was thrown. An exception of another type passes the handler and
    // GoogleTest reports it as a failure.
    FAIL() << "accepted";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), GetParam().argument);
    EXPECT_THAT(e.what(), HasSubstr(GetParam().argument));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// Near neighbours fail for different reasons. "--scene" alone has no value, while "--frames=" has
// an empty one that is not a number. "99999999999" is a number too large to accept, so it is out
// of range. "-5x10" already fails the WIDTHxHEIGHT form, but "0x960" fits it and fails on range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{"UnknownOption", {"--fullscreen"}, "--fullscreen", "not an option"},
        BadCase{"PlatformSpelling", {"--prefs-dir=/tmp"}, "--prefs-dir", "not an option"},
        BadCase{"Positional", {"board"}, "board", "no arguments"},
        BadCase{"MissingValue", {"--scene"}, "--scene", "value is missing"},
        BadCase{"SceneWord", {"--scene", "two"}, "--scene", "\"two\" is not a whole number"},
        BadCase{"SceneNegative", {"--scene", "-1"}, "--scene", "out of range"},
        BadCase{"SceneTrailing", {"--scene=2x"}, "--scene", "not a whole number"},
        BadCase{"SceneHuge", {"--scene", "99999999999"}, "--scene", "out of range"},
        BadCase{"FramesZero", {"--frames", "0"}, "--frames", "out of range"},
        BadCase{"FramesEmpty", {"--frames="}, "--frames", "not a whole number"},
        BadCase{"SizeNoX", {"--size", "540"}, "--size", "not WIDTHxHEIGHT"},
        BadCase{"SizeHalf", {"--size", "540x"}, "--size", "\"540x\""},
        BadCase{"SizeSigned", {"--size", "-5x10"}, "--size", "not WIDTHxHEIGHT"},
        BadCase{"SizeZero", {"--size", "0x960"}, "--size", "out of range"},
        BadCase{"SizeHuge", {"--size", "540x100000"}, "--size", "out of range"},
        BadCase{"AdsWord", {"--ads", "maybe"}, "--ads", "none, test, fail"},
        BadCase{"LanguageEmpty", {"--language="}, "--language", "not a language code"},
        BadCase{"LanguageJunk", {"--language", "!!"}, "--language", "not a language code"},
        BadCase{"LanguageTooLong", {"--language", "englishh"}, "--language", "not a language"},
        BadCase{"PrefsEmpty", {"--prefs="}, "--prefs", "empty"},
        BadCase{"ScriptMissing", {"--headless", "--script"}, "--script", "value is missing"},
        BadCase{"FlagWithValue", {"--headless=yes"}, "--headless", "takes no value"},
        BadCase{"VersionWithValue", {"--version=2"}, "--version", "takes no value"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Looks for each option with its placeholder where one is listed, as in "--size WxH", so renaming
// a placeholder in the help also fails here.
TEST(HelpText, ListsEveryOption) {
  const std::string help = HelpText();
  for (const char* option :
       {"--scene N", "--prefs DIR", "--language", "--size WxH", "--ads MODE", "--headless",
        "--frames N", "--script FILE", "--screenshot FILE", "--version", "--help"})
    EXPECT_THAT(help, HasSubstr(option));
}

}  // namespace
}  // namespace Corvanta::Tessellon::App
