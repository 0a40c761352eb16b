// The page's keys and pointer positions as the game reads them.
#include "platform/web/page_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Platform::Web {
namespace {

// Checks how a page's key presses, sizes, pointer positions and language list become the values
// the game works with. A KeyCase pairs one press with the answer MapKey should give and with what
// it should leave in a fresh InputFrame. The test compares all of these for each case, so a press
// that adds something unexpected fails as surely as one that adds too little. The tests after the
// table call the size, position and language functions directly with plain numbers and strings.
struct KeyCase {
  const char* name;
  KeyPress press;
  bool meant;
  std::vector<Key> keys;
  std::string typed;
  int backspaces = 0;
  bool back = false, menu = false;
};

// The defaults describe a press that leaves the frame empty. They are positional, so a case that
// expects only `back` still spells out the keys, text and backspaces before it.
KeyCase Case(const char* name, KeyPress press, bool meant, std::vector<Key> keys = {},
             std::string typed = "", int backspaces = 0, bool back = false, bool menu = false) {
  return {name, press, meant, std::move(keys), std::move(typed), backspaces, back, menu};
}
KeyPress Press(std::string_view key, bool shift = false, bool repeat = false,
               bool shortcut = false) {
  KeyPress press;
  press.key = key;
  press.shift = shift;
  press.repeat = repeat;
  press.shortcut = shortcut;
  return press;
}

class MapKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MapKeyTest, GivesTheGameWhatThePressMeans) {
  const KeyCase& c = GetParam();
  InputFrame frame;
  // The answer is separate from what the frame receives: a held Escape or Enter is still meant for
  // the game, though it adds nothing.
  EXPECT_EQ(MapKey(c.press, frame), c.meant);
  EXPECT_EQ(frame.keys, c.keys);
  EXPECT_EQ(frame.typedText, c.typed);
  EXPECT_EQ(frame.backspaces, c.backspaces);
  EXPECT_EQ(frame.backKey, c.back);
  EXPECT_EQ(frame.menuKey, c.menu);
}

// Repeats differ by key: arrows and Backspace act again while held, Escape and Enter act once, and
// a held space goes on typing but no longer navigates. Text comes only from a key that is one
// whole printable character, of one or several bytes; key names such as "Shift", control
// characters and incomplete sequences type nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, MapKeyTest,
    ::testing::Values(
        Case("EscapeIsBack", Press("Escape"), true, {}, "", 0, true),
        Case("AndroidBackIsBack", Press("GoBack"), true, {}, "", 0, true),
        Case("HeldEscapeGoesBackOnce", Press("Escape", false, true), true, {}, "", 0, false),
        Case("F1IsMenu", Press("F1"), true, {}, "", 0, false, true),
        Case("ContextMenuKeyIsMenu", Press("ContextMenu"), true, {}, "", 0, false, true),
        Case("OtherFunctionKeysAreTheBrowsers", Press("F5"), false, {}),
        Case("HeldArrowRepeats", Press("ArrowLeft", false, true), true, {Key::Left}),
        Case("ArrowUp", Press("ArrowUp"), true, {Key::Up}),
        Case("ArrowDown", Press("ArrowDown"), true, {Key::Down}),
        Case("ArrowRight", Press("ArrowRight"), true, {Key::Right}),
        Case("Enter", Press("Enter"), true, {Key::Enter}),
        Case("HeldEnterPressesOnce", Press("Enter", false, true), true, {}),
        Case("Tab", Press("Tab"), true, {Key::Tab}),
        Case("ShiftTabGoesBack", Press("Tab", true), true, {Key::BackTab}),
        Case("SpaceNavigatesAndTypes", Press(" "), true, {Key::Space}, " "),
        Case("HeldSpaceOnlyTypes", Press(" ", false, true), true, {}, " "),
        Case("LetterTypes", Press("a"), true, {}, "a"),
        Case("ShiftedLetterTypesAsGiven", Press("Q", true), true, {}, "Q"),
        Case("AccentedLetterTypes", Press("\xC3\xB1"), true, {}, "\xC3\xB1"),
        Case("CharacterOutsideTheBasicPlaneTypes", Press("\xF0\x9F\x98\x80"), true, {},
             "\xF0\x9F\x98\x80"),
        Case("ShortcutTypesNothing", Press("c", false, false, true), false, {}),
        Case("BackspaceErasesAndRepeats", Press("Backspace", false, true), true, {}, "", 1),
        Case("NamedKeyTypesNothing", Press("Shift"), false, {}),
        Case("DeadKeyTypesNothing", Press("Dead"), false, {}),
        Case("ControlCharacterTypesNothing", Press("\x7F"), false, {}),
        Case("BrokenUtf8TypesNothing", Press("\xC3"), false, {}),
        Case("EmptyKeyMeansNothing", Press(""), false, {})),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DeviceSizeTest, CanvasGetsADevicePixelForEachPixelOfTheScreen) {
  EXPECT_EQ(DeviceSize(360, 640, 3), (ScreenSize{1080, 1920}));
  // 393 * 2.75 is 1080.75 and goes up to 1081, while 851 * 2.75 is 2340.25 and goes down to 2340.
  EXPECT_EQ(DeviceSize(393, 851, 2.75), (ScreenSize{1081, 2340}));  // rounded, not cut
  EXPECT_EQ(DeviceSize(1280, 720, 1), (ScreenSize{1280, 720}));
}

// A ratio that is zero, negative or not a number counts as 1. Each side is then kept between 1 and
// 16384, so an empty page still gives one pixel and a huge one stops at the limit.
TEST(DeviceSizeTest, NoRatioOrNoAreaStillGivesACanvas) {
  EXPECT_EQ(DeviceSize(360, 640, 0), (ScreenSize{360, 640}));
  EXPECT_EQ(DeviceSize(360, 640, -2), (ScreenSize{360, 640}));
  EXPECT_EQ(DeviceSize(360, 640, std::nan("")), (ScreenSize{360, 640}));
  EXPECT_EQ(DeviceSize(0, 0, 2), (ScreenSize{1, 1}));
  EXPECT_EQ(DeviceSize(1e12, 1e12, 3), (ScreenSize{16384, 16384}));
}

TEST(ToScreenTest, FlipsToTheLowerLeftOriginInDevicePixels) {
  const ScreenSize screen{1080, 1920};
  EXPECT_EQ(ToScreen(0, 0, 360, 640, screen), (Vector2{0, 1920}));
  EXPECT_EQ(ToScreen(360, 640, 360, 640, screen), (Vector2{1080, 0}));
  // The scale is 1080 / 360 = 3, so x is 100 * 3 = 300; y is measured from the bottom, 1920 - 200
  // * 3 = 1320.
  EXPECT_EQ(ToScreen(100, 200, 360, 640, screen), (Vector2{300, 1320}));
}

// The order of the list decides, and a region does not prevent a match: "fr-CA" gives French.
// Unknown languages and empty items are passed over, so "nl-NL,es-ES,en" gives Spanish, and a list
// with nothing known gives Unknown.
TEST(FirstKnownLanguageTest, TakesTheFirstLanguageOfTheListThePlatformKnows) {
  EXPECT_EQ(FirstKnownLanguage("fr-CA,en-GB,en"), SystemLanguages::French);
  EXPECT_EQ(FirstKnownLanguage("nl-NL,es-ES,en"), SystemLanguages::Spanish);
  EXPECT_EQ(FirstKnownLanguage("en"), SystemLanguages::English);
  EXPECT_EQ(FirstKnownLanguage("nl,,xx"), SystemLanguages::Unknown);
  EXPECT_EQ(FirstKnownLanguage(""), SystemLanguages::Unknown);
}

}  // namespace
}  // namespace Platform::Web
