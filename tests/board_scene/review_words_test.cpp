// The review's words for why a turn was good or bad, in each language, from small stories of
// turns whose explanation is known.
#include "board_scene/review_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "i18n/text_table.h"

namespace Corvanta::Tessellon {
namespace {

using Handed = Minimax::TurnStory::Handed;

// Feeds hand-built turn stories to ReviewWhy and compares its sentences with the exact wording
// expected in English, Spanish and French. Each case carries a story, who made the turn and the
// three texts. The test gives ReviewWhy a lookup that reads the text table directly for one
// language, so no application or current language setting is involved. A changed text in the table
// therefore needs its expected sentence changed here as well.
enum class Language { English, Spanish, French };

// Walks the table to the first entry with this key and copies its text in the chosen language. An
// unknown key fails the test but still returns an empty string, so the remaining languages are
// checked too.
std::string TextIn(Language language, const char* key) {
  for (const TextEntry& entry : TextTable())
    if (entry.key == key) {
      const std::string_view text = language == Language::English   ? entry.english
                                    : language == Language::Spanish ? entry.spanish
                                                                    : entry.french;
      return std::string(text);
    }
  ADD_FAILURE() << "no text " << key;
  return {};
}

// Control left out stays unknown, which differs from false: a story with control before but
// nothing known after must not claim that it was lost.
Minimax::TurnStory Story(Handed handed, int32_t boxes, bool declined,
                         std::optional<bool> before = std::nullopt,
                         std::optional<bool> after = std::nullopt) {
  Minimax::TurnStory story;
  story.handed = handed;
  story.handedBoxes = boxes;
  story.declined = declined;
  story.controlBefore = before;
  story.controlAfter = after;
  return story;
}

struct WordsCase {
  const char* name;
  Minimax::TurnStory story;
  // Chooses the grammatical person of the sentences: "You gave away", "The computer gave away" or
  // "Player 2 gave away".
  Turner turner;
  const char* english;
  const char* spanish;
  const char* french;
};

class ReviewWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ReviewWordsTest, SaysWhyInEachLanguage) {
  const WordsCase& c = GetParam();
  // One story runs through all three languages, and a mismatch in one does not stop the others.
  for (auto [language, expected] :
       {std::pair{Language::English, c.english}, std::pair{Language::Spanish, c.spanish},
        std::pair{Language::French, c.french}}) {
    // The 2 is the player number, which appears in words such as "Player 2 gave away control".
    const std::string words = ReviewWhy(
        c.story, c.turner, 2, [language](const char* key) { return TextIn(language, key); });
    EXPECT_EQ(words, expected);
  }
}

// The cases cover the parts a sentence is made of. Control going from true to false adds the words
// about giving it away; false to false, or true to unknown, adds none. A declined turn that holds
// control says it is kept. With nothing handed over, the loss of control stands as a sentence by
// itself, and with no change at all the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Stories, ReviewWordsTest,
    ::testing::Values(
        WordsCase{"nothing to say", Story(Handed::Nothing, 0, false), Turner::You, "", "", ""},
        WordsCase{"a chain handed over, control given away",
                  Story(Handed::Chain, 3, false, true, false), Turner::You,
                  "Handed over a chain of 3 boxes. You gave away control: you must now open the "
                  "long chains.",
                  "Entregó una cadena de 3 casillas. Cediste el control: ahora te toca abrir las "
                  "cadenas largas.",
                  "Une chaîne de 3 cases est livrée à l'adversaire. Tu as cédé le contrôle\u00a0: "
                  "c'est à toi d'ouvrir les longues chaînes."},
        WordsCase{"a loop by the computer", Story(Handed::Loop, 4, false, true, false),
                  Turner::Computer,
                  "Handed over a loop of 4 boxes. The computer gave away control: it must now "
                  "open the long chains.",
                  "Entregó un anillo de 4 casillas. El ordenador cedió el control: ahora le toca "
                  "abrir las cadenas largas.",
                  "Une boucle de 4 cases est livrée à l'adversaire. L'ordinateur a cédé le "
                  "contrôle\u00a0: c'est à lui d'ouvrir les longues chaînes."},
        WordsCase{"the double-cross keeps control", Story(Handed::Boxes, 2, true, true, true),
                  Turner::Player,
                  "Handed back the last 2 boxes: the other player takes them and must move again. "
                  "Control is kept.",
                  "Devolvió las últimas 2 casillas: el rival se las lleva y debe volver a mover. "
                  "Conserva el control.",
                  "Les 2 dernières cases sont rendues\u00a0: l'adversaire les prend et doit "
                  "rejouer. Le contrôle est gardé."},
        WordsCase{"every box taken where handing back kept control",
                  [] {
                    // Built in a lambda called on the spot, because Story has no parameter for
                    // tookAll.
                    Minimax::TurnStory story = Story(Handed::Chain, 6, false, true, false);
                    // Takes the place of the words for what was handed over: the chain of 6 goes
                    // unmentioned and the text speaks of the 3 boxes taken.
                    story.tookAll = 3;
                    return story;
                  }(),
                  Turner::You,
                  "Took all 3 boxes: handing back the last ones kept control. You gave away "
                  "control: you must now open the long chains.",
                  "Se llevó las 3 casillas: devolver las últimas conservaba el control. Cediste el "
                  "control: ahora te toca abrir las cadenas largas.",
                  "Les 3 cases prises\u00a0: rendre les dernières gardait le contrôle. Tu as cédé "
                  "le contrôle\u00a0: c'est à toi d'ouvrir les longues chaînes."},
        WordsCase{"one box given", Story(Handed::Boxes, 1, false, false, false), Turner::You,
                  "Gave away a box.", "Regaló una casilla.",
                  "Une case est offerte à l'adversaire."},
        WordsCase{"two boxes, control unknown", Story(Handed::Boxes, 2, false, true), Turner::You,
                  "Gave away 2 boxes.", "Regaló 2 casillas.",
                  "2 cases sont offertes à l'adversaire."},
        WordsCase{"control given away on a quiet turn",
                  Story(Handed::Nothing, 0, false, true, false), Turner::Player,
                  "Player 2 gave away control and must now open the long chains.",
                  "El jugador 2 cedió el control y ahora debe abrir las cadenas largas.",
                  "Le joueur 2 a cédé le contrôle\u00a0: à lui d'ouvrir les longues chaînes."}),
    [](const auto& param) {
      std::string name = param.param.name;
      // GoogleTest accepts letters, digits and underscores in a test name, so spaces and commas
      // are replaced: "one box given" becomes one_box_given. Two names must still differ
      // afterwards.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace Corvanta::Tessellon
