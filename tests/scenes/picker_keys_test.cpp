// The settings pickers with the keys, in every scene: Escape closes an open list and nothing
// else, no list is left open for the next opening of the panel, the arrows move over an open
// list, Enter chooses, and the focus stays on the picker.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "every_scene_fixture.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/input.h"
#include "settings/settings_manager.h"
#include "settings_ui/combo_box.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using Platform::Key;

class PickerKeysFixture : public EverySceneFixture {
 protected:
  void OpenOn(const SceneCase& scene) {
    _scene = scene;
    Open(scene.scene);
    SettingsManager::Instance()->SetSelectedBoardSize(5);
  }
  std::string Panel() { return std::string(_scene.canvas) + "/SettingsPanel"; }
  std::string Picker(const char* name) { return Panel() + "/Table/Content/" + name + "/ComboBox"; }
  ComboBox& BoardSize() { return At(Picker("combo_box_board_size")).Get<ComboBox>(); }
  Platform::Selectable* Field() {
    return &At(Picker("combo_box_board_size") + "/InputField").Get<Platform::Button>();
  }
  Platform::Selectable* Item(int index) {
    return &At(Picker("combo_box_board_size") + "/ItemsPanel/ScrollRect/VerticalLayout/Item" +
               std::to_string(index + 1))
                .Get<Platform::Button>();
  }
  bool PanelShown() {
    return At(Panel()).ActiveInHierarchy() &&
           At(Panel()).Get<Platform::Animator>().GetBool(PanelController::kIsShown);
  }
  void OpenPanel() {
    Tap(_scene.settingsButton);
    RunSeconds(0.5);
    ASSERT_TRUE(PanelShown());
  }
  void Press(Key key) {
    _backend.PressKey(key);
    App().RunFrame();
  }
  void Back() {
    _backend.PressBack();
    App().RunFrame();
  }
  // Tab until the board size's field has the focus.
  void TabToTheField() {
    for (int i = 0; i < 30 && App().KeyFocus() != Field(); ++i) Press(Key::Tab);
    ASSERT_EQ(App().KeyFocus(), Field());
  }
  std::vector<const char*> OpenLists() {
    std::vector<const char*> open;
    for (const char* name :
         {"combo_box_language", "combo_box_board_size", "combo_box_ai_time", "combo_box_ai_level"})
      if (At(Picker(name)).Get<ComboBox>().IsListOpen()) open.push_back(name);
    return open;
  }

  SceneCase _scene{};
};

class PickerListTest : public PickerKeysFixture, public testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    PickerKeysFixture::SetUp();
    OpenOn(GetParam());
  }
};

TEST_P(PickerListTest, EscapeClosesAnOpenListAndNothingElse) {
  OpenPanel();
  Tap(Picker("combo_box_board_size") + "/InputField");
  ASSERT_TRUE(BoardSize().IsListOpen());

  Back();
  EXPECT_FALSE(BoardSize().IsListOpen());
  EXPECT_TRUE(PanelShown()) << "the first Escape is the list's";
  EXPECT_EQ(SceneIndex(), static_cast<int>(GetParam().scene));
  Back();
  EXPECT_FALSE(PanelShown()) << "the second closes the panel";
  EXPECT_EQ(SettingsManager::Instance()->SelectedBoardSize(), 5);
}

// However the panel closes with a list open, it opens again with every list closed, so that a
// press meant for a row is not taken by an item of a list shown unasked.
TEST_P(PickerListTest, NoListIsLeftOpenForTheNextOpening) {
  const std::vector<std::string> closings = {"menu key", "cancel", "save"};
  for (const std::string& closing : closings) {
    SCOPED_TRACE(closing);
    OpenPanel();
    Tap(Picker("combo_box_ai_level") + "/InputField");
    ASSERT_EQ(OpenLists(), std::vector<const char*>{"combo_box_ai_level"});
    if (closing == "menu key") {
      _backend.PressMenu();
      App().RunFrame();
    } else {
      Tap(Panel() + (closing == "cancel" ? "/Table/Footer/btn_cancel" : "/Table/Footer/btn_save"));
    }
    RunSeconds(0.5);
    ASSERT_FALSE(PanelShown());
    OpenPanel();
    EXPECT_TRUE(OpenLists().empty());
    Tap(Panel() + "/Table/Footer/btn_cancel");
    RunSeconds(0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PickerListTest, testing::ValuesIn(kEveryScene),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- The keys in an open list ------------------------------------------------------------

enum class Step { Up, Down, Left, Right, Enter, Escape };

struct KeyCase {
  const char* name;
  std::vector<Step> steps;  // after Enter has opened the list on 5x5
  int chosen;               // the board size picked (5 when none)
};
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

const KeyCase kKeyCases[] = {
    {"EnterKeepsTheChoice", {Step::Enter}, 5},
    {"DownThenEnter", {Step::Down, Step::Enter}, 6},
    {"UpThenEnter", {Step::Up, Step::Enter}, 4},
    {"DownStopsAtTheLastItem", {Step::Down, Step::Down, Step::Down, Step::Enter}, 6},
    {"UpStopsAtTheFirstItem", {Step::Up, Step::Up, Step::Down, Step::Enter}, 5},
    {"SidewaysKeysStayInTheList", {Step::Left, Step::Right, Step::Down, Step::Enter}, 6},
    {"EscapeChoosesNothing", {Step::Down, Step::Escape}, 5},
};

class PickerKeysTest : public PickerKeysFixture,
                       public testing::WithParamInterface<std::tuple<SceneCase, KeyCase>> {
 protected:
  void SetUp() override {
    PickerKeysFixture::SetUp();
    OpenOn(std::get<0>(GetParam()));
  }
};

TEST_P(PickerKeysTest, MoveChooseAndKeepTheFocus) {
  const KeyCase& c = std::get<1>(GetParam());
  OpenPanel();
  TabToTheField();
  Press(Key::Enter);
  ASSERT_TRUE(BoardSize().IsListOpen());
  EXPECT_EQ(App().KeyFocus(), Item(1)) << "the focus goes on to the current choice";

  for (const Step step : c.steps) {
    switch (step) {
      case Step::Up:
        Press(Key::Up);
        break;
      case Step::Down:
        Press(Key::Down);
        break;
      case Step::Left:
        Press(Key::Left);
        break;
      case Step::Right:
        Press(Key::Right);
        break;
      case Step::Enter:
        Press(Key::Enter);
        break;
      case Step::Escape:
        Back();
        break;
    }
    if (BoardSize().IsListOpen()) {
      EXPECT_NE(App().KeyFocus(), nullptr) << "lost in the list";
    }
  }

  EXPECT_FALSE(BoardSize().IsListOpen());
  EXPECT_EQ(BoardSize().Selected(), c.chosen);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(App().KeyFocus(), Field()) << "the focus is back on the picker";
  EXPECT_TRUE(Field()->KeyFocused());
  EXPECT_EQ(SettingsManager::Instance()->SelectedBoardSize(), 5) << "a draft until saved";

  // The focus is still of use: Enter opens the list again, on the new choice.
  Press(Key::Enter);
  EXPECT_TRUE(BoardSize().IsListOpen());
  EXPECT_EQ(App().KeyFocus(), Item(c.chosen - 4));
}

INSTANTIATE_TEST_SUITE_P(Keys, PickerKeysTest,
                         testing::Combine(testing::ValuesIn(kEveryScene),
                                          testing::ValuesIn(kKeyCases)),
                         [](const auto& tc) {
                           return std::string(std::get<0>(tc.param).name) + "_" +
                                  std::get<1>(tc.param).name;
                         });

// The match maker's own board size picker, beside the search: Escape closes its list.
TEST_F(PickerKeysFixture, EscapeClosesTheMatchMakersPickerList) {
  OpenOn(kEveryScene[3]);
  const std::string field = "/Canvas/BoardSizePicker/combo_box_board_size/ComboBox/InputField";
  Tap(field);
  auto& picker = At("/Canvas/BoardSizePicker/combo_box_board_size/ComboBox").Get<ComboBox>();
  ASSERT_TRUE(picker.IsListOpen());
  Back();
  EXPECT_FALSE(picker.IsListOpen());
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MatchMakerScene));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
