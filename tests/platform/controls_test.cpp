/*
 * Checks the interface controls, the animator and the line strip with scripted input and frames.
 * The control tests hand presses, releases and typing to a TestApp's backend, and the controls
 * take them up when a frame runs, so each step of input is followed by RunFrame(). The flood tests
 * call an InputField directly, with no application or frames. The last two tests put a component
 * in a scene and drive it through its own methods.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/animator.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/input_field.h"
#include "platform/line_strip.h"
#include "platform/toggle.h"
#include "test_app.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::TestApp;

// A canvas over the 540x960 screen at reference size (scale 1) with controls laid out in it.
class ControlsTest : public ::testing::Test {
 protected:
  // Controls are placed from the centre of the canvas, so an anchored position of (0, 0) is the
  // screen point (270, 480) that the tests click. The y axis points up.
  ControlsTest() {
    canvas = &t.scene().CreateObject("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
  }
  template <class T>
  T& Control(const char* name, Vector2 center, Vector2 size, SceneObject* parent = nullptr) {
    // Without a parent the control goes directly under the canvas. Its size and place are set
    // before the control itself is added.
    auto& o = (parent ? *parent : *canvas).CreateChild(name);
    auto& rect = o.Add<RectTransform>();
    rect.SetAnchoredPosition(center);
    rect.SetSizeDelta(size);
    return o.Add<T>();
  }
  // Down and up come in separate frames, as two events that the control has to join into one
  // click.
  void Click(Vector2 screen) {
    t.backend.Press(screen);
    t.app.RunFrame();
    t.backend.Release(screen);
    t.app.RunFrame();
  }

  // Owns the scene in which `canvas` points to an object, so the pointer is good for the whole
  // test.
  TestApp t;
  SceneObject* canvas;
};

TEST_F(ControlsTest, RectLayoutFollowsAnchorsPivotAndCanvasScale) {
  auto& panel = Control<Button>("Panel", {0, 0}, {200, 100});
  auto& corner = panel.Object().CreateChild("Corner").Add<RectTransform>();
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({20, 10});
  // Centred on (270, 480), a 200x100 panel starts at 270 - 100 = 170 and 480 - 50 = 430.
  EXPECT_EQ(panel.Object().Get<RectTransform>().ScreenRect(540, 960), (Rect{170, 430, 200, 100}));
  // The anchor is the panel's upper right corner, (370, 530). The pivot puts the child's own upper
  // right corner there, so it starts at 370 - 20 = 350 and 530 - 10 = 520.
  EXPECT_EQ(corner.ScreenRect(540, 960), (Rect{350, 520, 20, 10}));
  // A screen twice as large scales every size and offset by 2.
  EXPECT_EQ(corner.ScreenRect(1080, 1920), (Rect{700, 1040, 40, 20}));
}

TEST_F(ControlsTest, AClickIsDownAndUpOverTheSameControl) {
  int clicks = 0;
  auto& button = Control<Button>("Play", {0, 0}, {200, 100});
  button.AddClickListener([&] { ++clicks; });
  Click({270, 480});
  EXPECT_EQ(clicks, 1);
  // Down on the button, up elsewhere: no click. Down elsewhere, up on it: none either.
  t.backend.Press({270, 480});
  t.app.RunFrame();
  t.backend.Release({10, 10});
  t.app.RunFrame();
  t.backend.Press({10, 10});
  t.app.RunFrame();
  t.backend.Release({270, 480});
  t.app.RunFrame();
  EXPECT_EQ(clicks, 1);
  button.AddClickListener([] { throw std::runtime_error("handler failed"); });
  Click({270, 480});  // logged like a component's error; the frame goes on
  // The counting listener was added first and has run before the second one throws.
  EXPECT_EQ(clicks, 2);
  EXPECT_THAT(t.app.Log().Lines(LogLevel::Error), ElementsAre(HasSubstr("handler failed")));
  button.SetInteractable(false);
  Click({270, 480});
  // The control is made interactable again but its object inactive, so that each of the two
  // conditions is shown to stop the click by itself.
  button.Object().SetActive(false);
  button.SetInteractable(true);
  Click({270, 480});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TheTopmostControlTakesTheClick) {
  std::vector<std::string> clicked;
  auto& under = Control<Button>("Under", {0, 0}, {200, 200});
  under.AddClickListener([&] { clicked.push_back("under"); });
  auto& over = Control<Button>("Over", {0, 0}, {100, 100});  // later in tree order: on top
  over.AddClickListener([&] { clicked.push_back("over"); });
  Click({270, 480});
  // x = 350 lies within "Under" (170 to 370) but outside "Over" (220 to 320), so the click reaches
  // the lower button.
  Click({270 + 80, 480});
  EXPECT_THAT(clicked, ElementsAre("over", "under"));
}

TEST_F(ControlsTest, ATogglePressFlipsItAndNotifiesOnlyChanges) {
  std::vector<bool> changes;
  auto& toggle = Control<Toggle>("tgl_music", {0, 0}, {80, 40});
  toggle.AddValueChangedListener([&](bool on) { changes.push_back(on); });
  // The toggle starts off, so this click is the first `true`. The silent change to off is not
  // recorded, but it makes the next SetIsOn(true) a real change, the second `true`.
  Click({270, 480});
  toggle.SetIsOn(true);  // already on: nothing
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(true);
  EXPECT_THAT(changes, ElementsAre(true, true));
}

TEST_F(ControlsTest, TheFocusedInputFieldTakesTypedText) {
  auto& name = Control<InputField>("UserNameInput", {0, 100}, {300, 50});
  auto& password = Control<InputField>("PasswordInput", {0, -100}, {300, 50});
  password.SetContentType(InputField::ContentType::Password);
  password.SetCharacterLimit(4);
  t.backend.Type("ignored");  // nothing focused yet
  t.app.RunFrame();
  // The name field lies 100 above the centre, at y = 580, and the password field 100 below it, at
  // 380. The second click moves the focus, so the name keeps its text.
  Click({270, 580});
  t.backend.Type("Zoë");
  t.app.RunFrame();
  Click({270, 380});
  t.backend.Type("sécret");
  t.app.RunFrame();
  t.backend.Erase(1);
  t.app.RunFrame();
  EXPECT_EQ(name.Text(), "Zoë");
  EXPECT_FALSE(name.IsFocused());
  EXPECT_EQ(password.Text(), "séc");  // cut to four code points, then one erased
  EXPECT_EQ(password.DisplayText(), "***");
}

// A flood of typed or set text: every field stops at its limit, and no field at all holds more
// than kMaxLength characters (or bytes that stand for no character past four per character).
struct FloodCase {
  const char* name;
  int characterLimit;
  std::string typedPiece;  // typed 1,000 times a frame, over three frames
  size_t keptCharacters;
};

class InputFieldFloodTest : public ::testing::TestWithParam<FloodCase> {};

TEST_P(InputFieldFloodTest, KeepsTheTextWithinTheFieldsMaximum) {
  const FloodCase& c = GetParam();
  InputField field;
  // A limit of 0 means that the field has none of its own, and kMaxLength applies.
  field.SetCharacterLimit(c.characterLimit);
  field.Press();
  std::string frame;
  for (int i = 0; i < 1000; ++i) frame += c.typedPiece;
  // With "abcd" a frame brings 4,000 characters, so the first one already passes the largest
  // limit; the other two must add nothing.
  for (int i = 0; i < 3; ++i) field.Type(frame, 0);
  size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: a four-byte
  // character counts once, stray continuation bytes not at all. Those are held back by the size
  // check alone.
  for (char ch : field.Text()) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  EXPECT_EQ(characters, c.keptCharacters);
  EXPECT_LE(field.Text().size(), static_cast<size_t>(InputField::kMaxLength) * 4);
  field.Type("", 1);  // one erased: room again for one
  field.Type(c.typedPiece, 0);
  EXPECT_LE(field.Text().size(), static_cast<size_t>(InputField::kMaxLength) * 4);

  field.SetText(std::string(1'000'000, 'x'));
  // The smaller of the field's own limit and kMaxLength holds: 16 stays 16, while 0 and 1,000,000
  // both give kMaxLength.
  EXPECT_EQ(field.Text().size(),
            std::min<size_t>(c.characterLimit > 0 && c.characterLimit < InputField::kMaxLength
                                 ? c.characterLimit
                                 : InputField::kMaxLength,
                             1'000'000));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, InputFieldFloodTest,
    ::testing::Values(FloodCase{"NoOwnLimit", 0, "abcd", 1024},
                      FloodCase{"FormLimit", 16, "abcd", 16},
                      FloodCase{"LimitAboveTheMaximum", 1'000'000, "abcd", 1024},
                      FloodCase{"FourByteCharacters", 0, "\xF0\x9F\x98\x80", 1024},
                      FloodCase{"StrayContinuationBytes", 0, "\x80\x80\x80\x80", 0}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(AnimatorTest, ATweenRunsWhileActiveAndCallsItsEndOnce) {
  TestApp t;
  t.backend.SetFrameStep(0.1);
  auto& panel = t.scene().CreateObject("Panel");
  auto& animator = panel.Add<Animator>();
  int finished = 0;
  animator.DefineBool("IsShown");
  // At 0.1 s a frame, two frames make 0.2 of 0.25 s, a progress of 0.8. The third passes the end
  // and calls the function; the two after it must not call it again.
  animator.SetTween("IsShown", false, {0.25f, [&] { ++finished; }});
  t.app.RunFrame();
  animator.SetBool("IsShown", true);  // no tween for true
  EXPECT_FALSE(animator.Current());
  animator.SetBool("IsShown", false);
  t.app.RunFrames(2);
  EXPECT_EQ(finished, 0);
  EXPECT_NEAR(animator.Current()->progress, 0.8f, 1e-5);
  t.app.RunFrames(3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(animator.GetBool("IsShown"));
  // A name that was not defined reads as false and does not throw.
  EXPECT_FALSE(animator.GetBool("Undeclared"));
}

TEST(LineStripTest, PositionsAreIndexedAndARecountClearsThem) {
  TestApp t;
  auto& line = t.scene().CreateObject("Line").Add<LineStrip>();
  line.SetPositionCount(2);
  line.SetPosition(1, {1, 2, 0});
  EXPECT_EQ(line.GetPosition(1), (Vector3{1, 2, 0}));
  // With a count of 2 the valid indices are 0 and 1, so 2 is the first one refused.
  EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
  EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
  EXPECT_THROW(line.SetPositionCount(-1), std::out_of_range);
  // Going down to 0 drops the stored points, so the point at index 1 comes back as zeros and not
  // as its old value.
  line.SetPositionCount(0);
  line.SetPositionCount(2);
  EXPECT_EQ(line.GetPosition(1), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace Platform
