// Keyboard focus over the interface controls: Tab order, which controls count, Enter and
// Space, and what drops the focus.
#include "platform/key_focus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/input_field.h"
#include "platform/toggle.h"
#include "test_app.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using Testing::TestApp;

// Reads the navigation keys the way a scene component does, after the focus had its turn.
class KeyReader : public Component {
 public:
  void OnFrame() override {
    enter = App().GetInput().KeyWentDown(Key::Enter);
    space = App().GetInput().KeyWentDown(Key::Space);
    right = App().GetInput().KeyWentDown(Key::Right);
  }
  bool enter = false, space = false, right = false;
};

class KeyFocusTest : public ::testing::Test {
 protected:
  KeyFocusTest() {
    canvas = &t.scene().CreateObject("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    reader = &t.scene().CreateObject("Reader").Add<KeyReader>();
  }
  // A button centred at `center` (reference pixels from the screen's centre, y up) that
  // records its clicks by name.
  Button& Named(const std::string& name, Vector2 center, Vector2 size = {100, 60},
                SceneObject* parent = nullptr) {
    auto& o = (parent ? *parent : *canvas).CreateChild(name);
    auto& rect = o.Add<RectTransform>();
    rect.SetAnchoredPosition(center);
    rect.SetSizeDelta(size);
    auto& button = o.Add<Button>();
    button.AddClickListener([this, name] { clicks.push_back(name); });
    return button;
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) t.backend.PressKey(k);
    t.app.RunFrame();
  }
  std::string Focused() const {
    Selectable* f = t.app.KeyFocus();
    return f ? f->Object().Name() : "";
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (Selectable* s : FocusOrder(t.scene(), 540, 960)) names.push_back(s->Object().Name());
    return names;
  }

  TestApp t;
  SceneObject* canvas;
  KeyReader* reader;
  std::vector<std::string> clicks;
};

TEST_F(KeyFocusTest, TabGoesInReadingOrderAndWrapsBothWays) {
  // Made out of order: the screen's layout decides, top row first, left to right.
  Named("Bottom", {0, -300});
  Named("TopRight", {150, 300});
  Named("Middle", {0, 0});
  Named("TopLeft", {-150, 302});  // a few pixels off the row still counts as the row
  EXPECT_THAT(Order(), ElementsAre("TopLeft", "TopRight", "Middle", "Bottom"));

  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Keys({Key::Tab});
    seen.push_back(Focused());
  }
  EXPECT_THAT(seen, ElementsAre("TopLeft", "TopRight", "Middle", "Bottom", "TopLeft"));
  Keys({Key::BackTab});
  EXPECT_EQ(Focused(), "Bottom");
  Keys({Key::BackTab});
  EXPECT_EQ(Focused(), "Middle");
  // The mark is on the focused control only.
  int marked = 0;
  for (Selectable* s : t.scene().FindAll<Selectable>()) marked += s->KeyFocused();
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(t.app.KeyFocus()->KeyFocused());
}

TEST_F(KeyFocusTest, OnlyControlsAPointerCouldPressNowAreStops) {
  Named("Plain", {0, 300});
  Named("Disabled", {0, 200}).SetInteractable(false);
  Named("Hidden", {0, 100}).Object().SetActive(false);
  Named("Refused", {0, 0}).SetFocusable(false);
  Named("OffScreen", {0, 900});
  auto& catcher = canvas->CreateChild("Backdrop");  // a button without handlers
  auto& catcherRect = catcher.Add<RectTransform>();
  catcherRect.SetSizeDelta({10, 10});
  catcherRect.SetAnchoredPosition({0, -100});
  catcher.Add<Button>();
  auto& toggle = canvas->CreateChild("Toggle");
  auto& toggleRect = toggle.Add<RectTransform>();
  toggleRect.SetAnchoredPosition({0, -200});
  toggleRect.SetSizeDelta({80, 40});
  toggle.Add<Toggle>();
  EXPECT_THAT(Order(), ElementsAre("Plain", "Toggle"));
}

TEST_F(KeyFocusTest, AnOpenPanelKeepsTheFocusAmongItsControls) {
  Named("Menu1", {0, 200});
  Named("Menu2", {0, -200});
  Keys({Key::Tab});
  EXPECT_EQ(Focused(), "Menu1");
  // A panel over the whole screen, built later (on top), with a backdrop that catches presses.
  auto& panel = canvas->CreateChild("Panel");
  panel.Add<RectTransform>().SetSizeDelta({540, 960});
  panel.Add<Button>();
  Named("Yes", {-100, 0}, {100, 60}, &panel);
  Named("No", {100, 0}, {100, 60}, &panel);
  EXPECT_THAT(Order(), ElementsAre("Yes", "No"));
  Keys({});
  EXPECT_EQ(Focused(), "") << "the covered control lost the focus";
  Keys({Key::Tab});
  Keys({Key::Tab});
  Keys({Key::Enter});
  EXPECT_THAT(clicks, ElementsAre("No"));
  panel.SetActive(false);
  EXPECT_THAT(Order(), ElementsAre("Menu1", "Menu2"));
}

TEST_F(KeyFocusTest, EnterAndSpacePressTheFocusedControlAndAreUsedUp) {
  Named("Play", {0, 0});
  Keys({Key::Enter});  // no focus: the key is the scene's
  EXPECT_TRUE(reader->enter);
  EXPECT_TRUE(clicks.empty());
  Keys({Key::Tab});
  Keys({Key::Enter});
  EXPECT_FALSE(reader->enter);
  Keys({Key::Space});
  EXPECT_FALSE(reader->space);
  EXPECT_THAT(clicks, ElementsAre("Play", "Play"));
  EXPECT_EQ(Focused(), "Play") << "the focus stays after a press";
}

TEST_F(KeyFocusTest, TypingFollowsTheFocusAndSpaceIsTypedInAField) {
  auto field = [&](const char* name, float y) -> InputField& {
    auto& o = canvas->CreateChild(name);
    auto& rect = o.Add<RectTransform>();
    rect.SetSizeDelta({300, 50});
    rect.SetAnchoredPosition({0, y});
    return o.Add<InputField>();
  };
  InputField& user = field("User", 100);
  InputField& password = field("Password", 0);
  Named("LogIn", {0, -100});
  Keys({Key::Tab});
  EXPECT_TRUE(user.IsFocused());
  t.backend.PressKey(Key::Space);
  t.backend.Type("a b");
  t.app.RunFrame();
  EXPECT_EQ(user.Text(), "a b");
  EXPECT_TRUE(reader->space) << "a space in a field is no press";
  Keys({Key::Tab});
  EXPECT_FALSE(user.IsFocused());
  EXPECT_TRUE(password.IsFocused());
  t.backend.Type("pw");
  t.app.RunFrame();
  EXPECT_EQ(password.Text(), "pw");
  Keys({Key::Tab});
  EXPECT_FALSE(password.IsFocused()) << "the button has the focus: typing stops";
  Keys({Key::Enter});
  EXPECT_THAT(clicks, ElementsAre("LogIn"));
  // A field pressed with Enter takes the typing too.
  password.SetFocused(false);
  Keys({Key::BackTab});
  password.SetFocused(false);
  Keys({Key::Enter});
  EXPECT_TRUE(password.IsFocused());
  EXPECT_EQ(user.Text(), "a b");
}

TEST_F(KeyFocusTest, ThePointerTheArrowsAndALostControlDropTheFocus) {
  auto& play = Named("Play", {0, 200});
  Named("Quit", {0, -200});
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"pointer",
       [&] {
         t.backend.Press({10, 10});
       }},
      {"arrow", [&] { t.backend.PressKey(Key::Right); }},
      {"inactive", [&] { play.Object().SetActive(false); }},
      {"disabled", [&] { play.SetInteractable(false); }},
  };
  for (const Case& c : cases) {
    play.Object().SetActive(true);
    play.SetInteractable(true);
    t.backend.Release({10, 10});
    Keys({});
    Keys({Key::Tab});
    ASSERT_EQ(Focused(), "Play") << c.name;
    c.act();
    t.app.RunFrame();
    EXPECT_EQ(Focused(), "") << c.name;
    EXPECT_FALSE(play.KeyFocused()) << c.name;
  }
  // The arrow itself is left to the scene.
  EXPECT_FALSE(reader->right);
  Keys({Key::Right});
  EXPECT_TRUE(reader->right);
}

}  // namespace
}  // namespace Platform
