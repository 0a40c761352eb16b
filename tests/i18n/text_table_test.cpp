#include "i18n/text_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvanta::Tessellon {
namespace {

const TextEntry* FindEntry(std::string_view key) {
  for (const TextEntry& entry : TextTable())
    if (entry.key == key) return &entry;
  return nullptr;
}

// Every "{digits}" of the text. (Scanned by hand: std::regex trips GCC 12's
// maybe-uninitialized warning in the sanitizer builds.)
std::set<std::string> Placeholders(std::string_view text) {
  std::set<std::string> found;
  for (size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    size_t end = open + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end > open + 1 && end < text.size() && text[end] == '}')
      found.insert(std::string(text.substr(open, end - open + 1)));
  }
  return found;
}

TEST(TextTableTest, HoldsEachKeyOnce) {
  std::multiset<std::string_view> keys;
  for (const TextEntry& entry : TextTable()) keys.insert(entry.key);
  for (std::string_view key : keys) EXPECT_EQ(keys.count(key), 1u) << key;
}

// Every text a screen can show exists in the three languages, and a translation fills in
// what the English text fills in: a lost {0} would show the player a text without its number.
TEST(TextTableTest, EveryKeyHasThreeTextsWithTheEnglishPlaceholders) {
  for (const TextEntry& entry : TextTable()) {
    EXPECT_FALSE(entry.english.empty()) << entry.key;
    EXPECT_FALSE(entry.spanish.empty()) << entry.key;
    EXPECT_FALSE(entry.french.empty()) << entry.key;
    const auto english = Placeholders(entry.english);
    EXPECT_EQ(Placeholders(entry.spanish), english) << entry.key << " in Spanish";
    EXPECT_EQ(Placeholders(entry.french), english) << entry.key << " in French";
  }
}

// No text starts or ends with white space: a centred text would sit off its centre.
TEST(TextTableTest, NoTextHasOuterWhiteSpace) {
  auto outer = [](std::string_view text) {
    return !text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                             std::isspace(static_cast<unsigned char>(text.back())));
  };
  for (const TextEntry& entry : TextTable()) {
    EXPECT_FALSE(outer(entry.english)) << entry.key;
    EXPECT_FALSE(outer(entry.spanish)) << entry.key;
    EXPECT_FALSE(outer(entry.french)) << entry.key;
  }
}

// The keys that stored files, listeners and screens name: they never change.
TEST(TextTableTest, KeepsTheKeysScreensAndListenersName) {
  for (std::string_view key :
       {"GameTitle", "SaveButton", "HowToPlayContent", "BoardPlayerPlayAgainFormat", "GameOver",
        "SettingsBoardSizeItemFormat", "SettingsAiTimeItem1", "WinByTimeout"})
    EXPECT_NE(FindEntry(key), nullptr) << key;
}

// A text as the player reads it, or a fragment of one.
struct TextCase {
  std::string name;
  std::string_view key;
  int language;  // 0 English, 1 Spanish, 2 French
  std::string_view fragment;
  bool whole = false;  // the fragment is the whole text
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextTableTextsTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextTableTextsTest, ReadsAsWritten) {
  const TextCase& c = GetParam();
  const TextEntry* entry = FindEntry(c.key);
  ASSERT_NE(entry, nullptr) << c.key;
  const std::string_view texts[] = {entry->english, entry->spanish, entry->french};
  if (c.whole)
    EXPECT_EQ(texts[c.language], c.fragment);
  else
    EXPECT_NE(texts[c.language].find(c.fragment), std::string_view::npos) << texts[c.language];
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextTableTextsTest,
    testing::Values(
        // The characters that are easiest to lose, spelled byte by byte.
        TextCase{"MultiplicationSignEnglish", "HowToPlayContent", 0,
                 "1\xC3\x97"
                 "1 box"},
        TextCase{"MultiplicationSignSpanish", "HowToPlayContent", 1,
                 "1\xC3\x97"
                 "1 gana"},
        TextCase{"MultiplicationSignFrench", "HowToPlayContent", 2,
                 "1\xC3\x97"
                 "1 gagne"},
        TextCase{"ParagraphBreakEnglish", "HowToPlayContent", 0, "them.\x0A\x0AThe player"},
        TextCase{"ParagraphBreakFrench", "HowToPlayContent", 2, "couloirs.\x0A\x0ALe jeu"},
        TextCase{"PlainSpaceBeforeExclamation", "ComingSoonText", 2, "Prochainement\x20!"},
        TextCase{"PlainSpaceBeforeExclamationInYouWon", "YouWon", 2, "Félicitations\x20!"},
        TextCase{"InvertedExclamation", "ComingSoonText", 1, "\xC2\xA1Pr\xC3\xB3"},
        TextCase{"InvertedQuestion", "ExitGameText", 1, "\xC2\xBFSeguro"},
        TextCase{"AsciiTilde", "SettingsAiTimeItemFormat", 1, "\x7E{0} Segundos"},
        TextCase{"PrecomposedAccent", "RestartButton", 2, "Red\xC3\xA9marrer"},
        TextCase{"CapitalAGrave", "BoardYourTurn", 2, "\xC3\x80 toi"}),
    [](const auto& tc) { return tc.param.name; });

// Texts that once read wrong to a player, pinned as corrected.
INSTANTIATE_TEST_SUITE_P(
    Corrected, TextTableTextsTest,
    testing::Values(TextCase{"EnglishPlayerPlaysAgain", "BoardPlayerPlayAgainFormat", 0,
                             "Player {0} plays again", true},
                    TextCase{"EnglishOnlinePlayerPlaysAgain", "BoardOnlinePlayerPlayAgainFormat", 0,
                             "{0} plays again", true},
                    TextCase{"FrenchComputerPlaysAgain", "BoardComputerPlayAgain", 2,
                             "L'ordinateur rejoue", true},
                    TextCase{"FrenchPlayerPlaysAgain", "BoardPlayerPlayAgainFormat", 2,
                             "Le Joueur {0} rejoue", true},
                    TextCase{"FrenchYouWon", "YouWon", 2, "Félicitations ! Tu as gagné", true},
                    TextCase{"FrenchWinner", "WinnerFormat", 2, "{0} a gagné", true},
                    TextCase{"FrenchMatchDrawn", "MatchDrawn", 2, "Match nul", true},
                    TextCase{"FrenchDrawByScore", "DrawByScore", 2, "Égalité aux points", true},
                    TextCase{"FrenchOneSecond", "SettingsAiTimeItem1", 2, "~1 Seconde", true},
                    TextCase{"FrenchSave", "SaveButton", 2, "Enregistrer", true},
                    TextCase{"FrenchHowToPlayGrammar", "HowToPlayContent", 2,
                             "deux joueurs ajoutent à tour de rôle une seule ligne"},
                    TextCase{"SpanishHowToPlayButton", "HowToPlayButtonText", 1, "Cómo jugar",
                             true},
                    TextCase{"SpanishHowToPlayTitle", "HowToPlayTitle", 1, "Cómo jugar", true},
                    TextCase{"SpanishDisconnection", "WinByDisconnection", 1,
                             "Victoria por desconexión", true}),
    [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon
