#include "i18n/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "expected_texts.h"

namespace Corvanta::Tessellon {
namespace {

using Testing::kExpectedTexts;

// Missing, extra, repeated or reordered keys all show up here.
TEST(TextTableTest, HoldsEveryKeyOnceInOrder) {
  std::vector<std::string_view> keys;
  for (const TextEntry& entry : TextTable()) keys.push_back(entry.key);
  std::vector<std::string_view> expected;
  for (const auto& text : kExpectedTexts) expected.push_back(text.key);
  EXPECT_THAT(keys, testing::ElementsAreArray(expected));
  EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());
}

// The characters that are easiest to lose, spelled byte by byte.
struct ByteCase {
  std::string name;
  std::string_view key;
  int language;  // 0 English, 1 Spanish, 2 French
  std::string_view fragment;
};

void PrintTo(const ByteCase& c, std::ostream* os) {
  *os << c.name;
}

class TextTableBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(TextTableBytesTest, KeepsTheCharacter) {
  const ByteCase& c = GetParam();
  for (const TextEntry& entry : TextTable()) {
    if (entry.key != c.key) continue;
    const std::string_view texts[] = {entry.english, entry.spanish, entry.french};
    EXPECT_NE(texts[c.language].find(c.fragment), std::string_view::npos) << texts[c.language];
    return;
  }
  ADD_FAILURE() << "no key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextTableBytesTest,
    testing::Values(
        ByteCase{"MultiplicationSignEnglish", "HowToPlayContent", 0,
                 "1\xC3\x97"
                 "1 box"},
        ByteCase{"MultiplicationSignSpanish", "HowToPlayContent", 1,
                 "1\xC3\x97"
                 "1 gana"},
        ByteCase{"MultiplicationSignFrench", "HowToPlayContent", 2,
                 "1\xC3\x97"
                 "1 gagne"},
        ByteCase{"ParagraphBreakEnglish", "HowToPlayContent", 0, "them.\x0A\x0AThe player"},
        ByteCase{"ParagraphBreakFrench", "HowToPlayContent", 2, "couloirs.\x0A\x0ALe jeu"},
        ByteCase{"PlainSpaceBeforeExclamation", "ComingSoonText", 2, "Prochainement\x20!"},
        ByteCase{"PlainSpaceBeforeExclamationInYouWon", "YouWon", 2, "Félicitations\x20!"},
        ByteCase{"InvertedExclamation", "ComingSoonText", 1, "\xC2\xA1Pr\xC3\xB3"},
        ByteCase{"InvertedQuestion", "ExitGameText", 1, "\xC2\xBFSeguro"},
        ByteCase{"AsciiTilde", "SettingsAiTimeItemFormat", 1, "\x7E{0} Segundos"},
        ByteCase{"PrecomposedAccent", "RestartButton", 2, "Red\xC3\xA9marrer"},
        ByteCase{"CapitalAGrave", "BoardYourTurn", 2, "\xC3\x80 toi"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon
