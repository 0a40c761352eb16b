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
        TextCase{"ParagraphBreakEnglish", "HowToPlayContent", 0,
                 "below.\x0A\x0A"
                 "Whoever"},
        TextCase{"ParagraphBreakSpanish", "HowToPlayContent", 1,
                 "abajo.\x0A\x0A"
                 "Quien"},
        TextCase{"ParagraphBreakFrench", "HowToPlayContent", 2,
                 "ci-dessous.\x0A\x0A"
                 "Celui"},
        TextCase{"NoBreakSpaceBeforeExclamation", "ComingSoonText", 2, "Prochainement\xC2\xA0!"},
        TextCase{"NoBreakSpaceBeforeExclamationInYouWon", "YouWon", 2, "Félicitations\xC2\xA0!"},
        TextCase{"NoBreakSpaceBeforeColon", "SettingsMusic", 2, "Musique\xC2\xA0:"},
        TextCase{"NoBreakSpaceInTheQuestion", "RestartGameText", 2, "Recommencer\xC2\xA0?"},
        TextCase{"InvertedExclamation", "ComingSoonText", 1, "\xC2\xA1Pr\xC3\xB3"},
        TextCase{"InvertedQuestion", "ExitGameText", 1, "\xC2\xBFSeguro"},
        TextCase{"AsciiTilde", "SettingsAiTimeItemFormat", 1, "\x7E{0} Segundos"},
        TextCase{"PrecomposedAccent", "RestartButton", 2, "Red\xC3\xA9marrer"},
        TextCase{"CapitalAGrave", "BoardYourTurn", 2, "\xC3\x80 toi"}),
    [](const auto& tc) { return tc.param.name; });

// Texts that once read wrong to a player, pinned as corrected.
INSTANTIATE_TEST_SUITE_P(
    Corrected, TextTableTextsTest,
    testing::Values(
        TextCase{"EnglishPlayerPlaysAgain", "BoardPlayerPlayAgainFormat", 0,
                 "Player {0} plays again", true},
        TextCase{"EnglishOnlinePlayerPlaysAgain", "BoardOnlinePlayerPlayAgainFormat", 0,
                 "{0} plays again", true},
        TextCase{"FrenchComputerPlaysAgain", "BoardComputerPlayAgain", 2, "L'ordinateur rejoue",
                 true},
        TextCase{"FrenchPlayerPlaysAgain", "BoardPlayerPlayAgainFormat", 2, "Le joueur {0} rejoue",
                 true},
        TextCase{"FrenchYouWon", "YouWon", 2, "Félicitations\u00a0! Tu as gagné", true},
        TextCase{"FrenchWinner", "WinnerFormat", 2, "{0} a gagné", true},
        TextCase{"FrenchMatchDrawn", "MatchDrawn", 2, "Match nul", true},
        TextCase{"FrenchDrawByScore", "DrawByScore", 2, "Égalité aux points", true},
        TextCase{"FrenchOneSecond", "SettingsAiTimeItem1", 2, "~1 Seconde", true},
        TextCase{"FrenchSave", "SaveButton", 2, "Enregistrer", true},
        TextCase{"FrenchHowToPlayGrammar", "HowToPlayContent", 2,
                 "deux joueurs relient deux points voisins par une ligne"},
        TextCase{"SpanishYourTurn", "BoardYourTurn", 1, "Te toca jugar", true},
        TextCase{"FrenchCapitals", "SinglePlayerButtonText", 2, "Un joueur", true},
        TextCase{"FrenchHowToPlayButton", "HowToPlayButtonText", 2, "Comment jouer", true},
        TextCase{"FrenchExitQuestion", "ExitGameText", 2, "Veux-tu quitter le jeu\u00a0?", true},
        TextCase{"SpanishHowToPlayButton", "HowToPlayButtonText", 1, "Cómo jugar", true},
        TextCase{"SpanishHowToPlayTitle", "HowToPlayTitle", 1, "Cómo jugar", true},
        TextCase{"SpanishDisconnection", "WinByDisconnection", 1, "Victoria por desconexión",
                 true}),
    [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon

namespace Corvanta::Tessellon {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00a0";

// French sets ":", ";", "!" and "?" after a space that cannot break, in every text alike: a
// plain space could leave the sign alone at the start of a line, and no space reads as a slip.
TEST(TextTableTest, FrenchPutsANoBreakSpaceBeforeTwoPartSigns) {
  for (const TextEntry& entry : TextTable()) {
    const std::string_view text = entry.french;
    for (size_t i = 0; i < text.size(); ++i) {
      if (std::string_view(":;!?").find(text[i]) == std::string_view::npos) continue;
      EXPECT_TRUE(i >= kNoBreakSpace.size() &&
                  text.substr(i - kNoBreakSpace.size(), kNoBreakSpace.size()) == kNoBreakSpace)
          << entry.key << ": \"" << text << "\" at " << i;
    }
  }
}

struct WordCase {
  const char* name;
  int language;
  std::vector<std::string_view> words;  // none of them may appear
};
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << c.name;
}

class TextTableWordsTest : public testing::TestWithParam<WordCase> {};

TEST_P(TextTableWordsTest, NoTextUsesTheWord) {
  const WordCase& c = GetParam();
  for (const TextEntry& entry : TextTable()) {
    const std::string_view text = c.language == 0   ? entry.english
                                  : c.language == 1 ? entry.spanish
                                                    : entry.french;
    for (std::string_view word : c.words)
      EXPECT_EQ(text.find(word), std::string_view::npos) << entry.key << " says \"" << word << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Words, TextTableWordsTest,
    testing::Values(
        // The game says "tu" to the player, as its turn lines do ("À toi de jouer").
        WordCase{"FrenchSaysTu", 2, {"vous", "Vous", "votre", "vos ", "Veuillez", "Faites"}},
        // And "tú" in Spanish ("Inténtalo más tarde").
        WordCase{"SpanishSaysTu", 1, {"usted", "espere", "Por favor"}},
        // One word for a box in each language; the dots are not points of the score.
        WordCase{"EnglishSaysBox", 0, {"square", "Square", "point"}},
        WordCase{"SpanishSaysCasilla", 1, {"cuadrado", "Cuadrado", "gana un punto"}},
        WordCase{"FrenchSaysCase", 2, {"carré", "gagne un point"}},
        // The desktop is played with a mouse and keys.
        WordCase{"EnglishHasNoFingers", 0, {"finger", "Slide"}},
        WordCase{"SpanishHasNoFingers", 1, {"dedo", "Desliza"}},
        WordCase{"FrenchHasNoFingers", 2, {"doigt", "glisser"}}),
    [](const auto& tc) { return tc.param.name; });

// Titles and buttons in French and Spanish capitalise their first word only.
TEST(TextTableTest, FrenchAndSpanishTitlesCapitaliseTheFirstWordOnly) {
  const char* titles[] = {"SinglePlayerButtonText", "MultiPlayerButtonText", "PlayOnlineButtonText",
                          "HowToPlayButtonText",    "HowToPlayTitle",        "ExitGameTitle",
                          "LoadingTitle",           "SettingsTitle",         "MainMenuButton",
                          "RestartButton",          "ViewBoardButton",       "ShowResultButton",
                          "CoachReviewButton"};
  for (const char* key : titles) {
    const TextEntry* entry = FindEntry(key);
    ASSERT_NE(entry, nullptr) << key;
    for (std::string_view text : {entry->spanish, entry->french}) {
      for (size_t space = text.find(' '); space != std::string_view::npos;
           space = text.find(' ', space + 1))
        EXPECT_FALSE(space + 1 < text.size() && text[space + 1] >= 'A' && text[space + 1] <= 'Z')
            << key << ": \"" << text << "\"";
    }
  }
}

// The language list names each language in its own words, whatever the language in force: a
// player who cannot read the current one still finds theirs.
TEST(TextTableTest, EachLanguageIsNamedInItsOwnWords) {
  const std::pair<const char*, std::string_view> names[] = {{"SettingsLanguageEnglish", "English"},
                                                            {"SettingsLanguageSpanish", "Español"},
                                                            {"SettingsLanguageFrench", "Français"}};
  for (const auto& [key, name] : names) {
    const TextEntry* entry = FindEntry(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->english, name) << key;
    EXPECT_EQ(entry->spanish, name) << key;
    EXPECT_EQ(entry->french, name) << key;
  }
}

}  // namespace
}  // namespace Corvanta::Tessellon
