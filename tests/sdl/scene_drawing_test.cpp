/*
 * Checks how a scene becomes a list of drawing commands. The fixture runs an application on a
 * headless backend with one canvas element; each test adds components, changes their state and
 * draws again, then reads the commands of the kind it cares about. Expected positions are pixels
 * of a 540x960 screen with rows counted downwards. The last group also paints the strokes on an
 * offscreen target, to see what really reaches the pixels.
 */
#include "platform/sdl/scene_drawing.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/line_strip.h"
#include "platform/rect_transform.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/painter.h"
#include "platform/sprite.h"
#include "platform/toggle.h"

namespace Platform::Sdl {
namespace {

// One canvas with one full-screen element; the tests add what they look at.
class SceneDrawingTest : public ::testing::Test {
 protected:
  SceneDrawingTest() : app(backend, Options()) {
    app.Scenes().Register(0, "Test", [](Scene&) {});
    app.OpenScene(0);
    SceneObject& root = app.CurrentScene().CreateObject("Canvas");
    root.Add<Canvas>();
    element = &root.CreateChild("Element");
    auto& rt = element->Add<RectTransform>();
    // Both anchors sit at the parent's centre, so the size delta below is the element's own size,
    // 200x100, whatever the screen's size.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({200, 100});
  }
  static ApplicationOptions Options() {
    ApplicationOptions o;
    o.inMemoryPreferences = true;
    return o;
  }
  DrawList Draw() { return DrawScene(app.CurrentScene(), {540, 960}, 0.1); }
  // Draws the scene anew on each call and returns copies of the commands of one kind, in drawing
  // order. Results taken earlier do not follow later changes to the scene, so tests call it again
  // after each change.
  template <class T>
  std::vector<T> All() {
    std::vector<T> out;
    for (const auto& c : Draw().Commands)
      if (auto* t = std::get_if<T>(&c)) out.push_back(*t);
    return out;
  }

  // Members are built in the order they are declared, and the application is constructed with the
  // backend, so the backend must come first. It is then also destroyed last.
  Headless::HeadlessBackend backend;
  Application app;
  SceneObject* element;
};

TEST_F(SceneDrawingTest, AnElementFillsItsRectangleFromTheTopLeft) {
  auto& image = element->Add<Image>();
  image.SetColor(Color::FromBytes(10, 20, 30));
  image.SetCornerRadius(8);
  const auto fills = All<FillRect>();
  ASSERT_EQ(fills.size(), 1u);
  // The element is centred: (540 - 200) / 2 = 170 across and (960 - 100) / 2 = 430 down.
  EXPECT_FLOAT_EQ(fills[0].Rect.X, 170);
  EXPECT_FLOAT_EQ(fills[0].Rect.Y, 430);
  EXPECT_FLOAT_EQ(fills[0].Rect.W, 200);
  EXPECT_FLOAT_EQ(fills[0].Radius, 8);
  EXPECT_EQ(fills[0].Color, (Rgba{10, 20, 30, 255}));
  element->SetActive(false);
  EXPECT_TRUE(All<FillRect>().empty()) << "an inactive element was drawn";
}

struct TweenCase {
  const char* name;
  bool value;      // the tween's target
  float progress;  // after this share of its time
  // Bounds for the backdrop's opacity as shares of 255: 0.6 to 0.95 means an alpha from 153 to
  // 242. An upper bound of 0 means that nothing at all may be drawn.
  float alphaMin, alphaMax;
};

class PanelTween : public SceneDrawingTest, public ::testing::WithParamInterface<TweenCase> {};

// A panel on its way: its own backdrop fades, while its card keeps its full opacity (nothing of
// the scene shows through it as a double image) and grows or shrinks about its centre.
TEST_P(PanelTween, FadesTheBackdropAndScalesTheCardAtFullOpacity) {
  element->Add<Image>();
  SceneObject& card = element->CreateChild("Card");
  auto& rect = card.Add<RectTransform>();
  // Anchors at opposite corners with no size delta stretch the card over the whole element, so at
  // rest it is 200 wide like the backdrop.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  card.Add<Image>().SetColor(Color::FromBytes(10, 20, 30));
  auto& animator = element->Add<Animator>();
  // Starts at the opposite value, so that SetBool below is a real change and sets the tween going.
  animator.DefineBool("IsShown", !GetParam().value);
  animator.SetTween("IsShown", GetParam().value, {1.0f, {}});
  animator.SetBool("IsShown", GetParam().value);
  // The tween lasts one second, so a single frame of 0.5 seconds takes it to half its time.
  backend.SetFrameStep(GetParam().progress);
  app.RunFrame();
  const auto fills = All<FillRect>();
  // Once hidden, the card must be gone together with the backdrop, although its own colour is
  // opaque.
  if (GetParam().alphaMax == 0) {
    EXPECT_TRUE(fills.empty());
    return;
  }
  ASSERT_EQ(fills.size(), 2u);
  const FillRect& backdrop = fills[0];
  const FillRect& body = fills[1];
  EXPECT_GE(backdrop.Color.A, GetParam().alphaMin * 255);
  EXPECT_LE(backdrop.Color.A, GetParam().alphaMax * 255);
  EXPECT_FLOAT_EQ(backdrop.Rect.W, 200) << "the backdrop keeps its place";
  EXPECT_EQ(body.Color, (Rgba{10, 20, 30, 255})) << "the card is never see-through";
  if (GetParam().progress < 1) {
    EXPECT_LT(body.Rect.W, 200) << "a card on its way shows smaller";
  }
  EXPECT_NEAR(body.Rect.X + body.Rect.W / 2, 270, 0.01) << "scaled about its centre";
}

// The half-way bounds leave out 0.5 in both directions: after half its time the tween must be more
// than half done, with the backdrop above 0.6 when showing and below 0.4 when hiding.
INSTANTIATE_TEST_SUITE_P(ShowAndHide, PanelTween,
                         ::testing::Values(TweenCase{"ShowingHalfWay", true, 0.5f, 0.6f, 0.95f},
                                           TweenCase{"Shown", true, 1.0f, 1.0f, 1.0f},
                                           TweenCase{"HidingHalfWay", false, 0.5f, 0.05f, 0.4f},
                                           TweenCase{"Hidden", false, 1.0f, 0.0f, 0.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SceneDrawingTest, APressedButtonLooksPressedAndADisabledOneFaded) {
  element->Add<Image>().SetColor(Color::FromBytes(100, 100, 100));
  auto& button = element->Add<Button>();
  const FillRect normal = All<FillRect>().at(0);
  button.SetPressed(true);
  const FillRect pressed = All<FillRect>().at(0);
  EXPECT_LT(pressed.Color.R, normal.Color.R);
  EXPECT_LT(pressed.Rect.W, normal.Rect.W);
  // Released before it is disabled, so that the fading is seen without the pressed look.
  button.SetPressed(false);
  button.SetInteractable(false);
  EXPECT_LT(All<FillRect>().at(0).Color.A, 128);
}

TEST_F(SceneDrawingTest, ARotatedPictureTurnsClockwiseOnScreen) {
  auto picture = std::make_shared<Picture>(Picture{"p", 1, 1, {255, 255, 255, 255}});
  element->Add<Image>().SetPicture(picture);
  element->Get<RectTransform>().SetRotationZ(90);  // counter-clockwise in the platform
  const auto pictures = All<DrawPicture>();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0].RotationDegrees, -90);
}

TEST_F(SceneDrawingTest, AToggleShowsItsStateAndAFocusedFieldItsCaret) {
  auto& toggle = element->Add<Toggle>();
  auto knobX = [&] {
    float x = 0;
    // Each disc overwrites the one before, which leaves the last. Without any disc the result is
    // 0.
    for (const auto& d : All<FillDisc>()) x = d.Centre.X;  // the knob is drawn last
    return x;
  };
  const float off = knobX();
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_GT(knobX(), off + 20);

  SceneObject& fieldObject = element->CreateChild("Field");
  fieldObject.Add<RectTransform>();
  auto& field = fieldObject.Add<InputField>();
  field.SetPlaceholder("Nombre");
  // A single text is expected: the toggle draws none, and an empty field shows its placeholder in
  // place of a value.
  auto texts = All<DrawText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Nombre");
  EXPECT_FALSE(texts[0].Caret);
  field.SetText("Zoé");
  field.SetFocused(true);
  texts = All<DrawText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "Zoé");
  EXPECT_TRUE(texts[0].Caret);
}

TEST_F(SceneDrawingTest, WorldShapesDrawBySortingOrderInPixelsOfTheCamera) {
  SceneObject& cameraObject = app.CurrentScene().CreateObject("Camera");
  cameraObject.Add<Camera>().SetOrthographicSize(4.8f);  // 100 pixels per unit on 960 rows
  SceneObject& dot = app.CurrentScene().CreateObject("Dot");
  // At 100 pixels per unit, with the world's origin at the screen's centre, this is pixel (270 +
  // 100, 480 - 100) = (370, 380).
  dot.SetLocalPosition({1, 1, 0});
  auto& sprite = dot.Add<Sprite>();
  sprite.SetShape(Sprite::Shape::Circle);
  sprite.SetSize({0.2f, 0.2f});
  sprite.SetSortingOrder(3);
  auto& newest = dot.Add<LineStrip>();
  newest.SetSortingOrder(2);
  newest.SetMaterial(MakeMaterial("Player1", Color::FromBytes(255, 0, 0)));
  newest.SetStartWidth(0.1f);
  newest.SetEndWidth(0.3f);
  newest.SetPositionCount(2);
  newest.SetPosition(0, {0, 0, 0});
  newest.SetPosition(1, {1, 0, 0});
  // Made last and given neither material nor sorting order, yet expected first in the list:
  // drawing follows the sorting order, not the order of creation.
  auto& unset = app.CurrentScene().CreateObject("Other").Add<LineStrip>();
  unset.SetPositionCount(2);
  unset.SetPosition(1, {0, 1, 0});

  const DrawList list = Draw();
  ASSERT_EQ(list.Commands.size(), 3u);
  const auto* first = std::get_if<StrokeLine>(&list.Commands[0]);
  const auto* second = std::get_if<StrokeLine>(&list.Commands[1]);
  const auto* disc = std::get_if<FillDisc>(&list.Commands[2]);
  // get_if gives null for a command of another kind, so this must stop the test before the
  // pointers are used.
  ASSERT_TRUE(first && second && disc) << "not drawn lowest sorting order first";
  EXPECT_EQ(first->Color, (Rgba{148, 163, 184, 255})) << "a line without material shows neutral";
  EXPECT_EQ(second->Color, (Rgba{255, 0, 0, 255}));
  // The strip belongs to the dot at (1, 1), but its point (0, 0) lands at the screen's centre, not
  // at (370, 380): a strip's points are world positions and do not move with their object.
  EXPECT_NEAR(second->A.X, 270, 0.01);
  EXPECT_NEAR(second->A.Y, 480, 0.01);
  EXPECT_NEAR(second->B.X, 370, 0.01);
  EXPECT_NEAR(second->WidthA, 10, 0.01);
  EXPECT_NEAR(second->WidthB, 30, 0.01);
  EXPECT_NEAR(disc->Centre.Y, 380, 0.01) << "world y points up, screen rows down";
  // The sprite's size is its diameter: 0.2 units are 20 pixels, a radius of 10.
  EXPECT_NEAR(disc->Radius, 10, 0.01);
}

// Line strips with points in one place: what is left of them on screen. A dot's drag line
// between drags has both its positions at one point; it must leave no mark.
struct StripCase {
  const char* name;
  std::vector<Vector3> points;
  // Strokes expected in the draw list, one for each pair of neighbouring points that differ.
  size_t strokes;
};
void PrintTo(const StripCase& c, std::ostream* out) {
  *out << c.name;
}

class CollapsedStrip : public SceneDrawingTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(CollapsedStrip, DrawsOnlyTheSegmentsWithALength) {
  app.CurrentScene().CreateObject("Camera").Add<Camera>().SetOrthographicSize(4.8f);
  auto& line = app.CurrentScene().CreateObject("Line").Add<LineStrip>();
  // This is 30 pixels on screen. A segment without length, drawn with round caps, would therefore
  // show as a dot 30 pixels across.
  line.SetStartWidth(0.3f);
  line.SetEndWidth(0.3f);
  line.SetPositionCount(int(GetParam().points.size()));
  for (size_t i = 0; i < GetParam().points.size(); ++i)
    line.SetPosition(int(i), GetParam().points[i]);

  const DrawList list = Draw();
  EXPECT_EQ(All<StrokeLine>().size(), GetParam().strokes);

  // Painted: the screen centre (the world origin) keeps the background unless a segment
  // starts there.
  OffscreenTarget target(540, 960);
  Painter painter(target.Renderer());
  DrawList world;
  world.Clear = {0, 0, 0, 255};
  // Only the strokes are carried over, so whatever else the scene draws cannot colour the pixel
  // read below.
  for (const auto& command : list.Commands)
    if (std::holds_alternative<StrokeLine>(command)) world.Commands.push_back(command);
  painter.Paint(world);
  // Compares two truths: the centre is still background exactly when no stroke is expected. Both
  // cases that expect strokes have a segment starting at the origin.
  EXPECT_EQ(target.PixelAt(270, 480) == 0x000000FFu, GetParam().strokes == 0);
}

// In OneRealSegment the first two points coincide, so that pair is dropped while the next, from
// (0, 0) to (1, 0), is kept: a collapsed pair does not discard the rest of the strip.
INSTANTIATE_TEST_SUITE_P(
    Lines, CollapsedStrip,
    ::testing::Values(StripCase{"ClearedAtTheOrigin", {{0, 0, 0}, {0, 0, 0}}, 0},
                      StripCase{"AllAtOnePoint", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0},
                      StripCase{"OneRealSegment", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 1},
                      StripCase{"TwoSegments", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Platform::Sdl
