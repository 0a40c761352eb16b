/*
 * Assembles a fixed mid-game position from plain components: a camera, a board of squares, dots
 * and lines in world units, and an interface on canvases in reference units. Everything on the
 * board derives from DotPosition, so squares, lines and colliders follow the board size together.
 * The small helpers create interface objects with their rectangle already set. Scores, colours and
 * captions are constants chosen to agree with each other; no game rules run here.
 */
#include "sdl_demo/demo_scene.h"

#include <string>

#include "platform/animator.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/collider.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/material.h"
#include "platform/rect_transform.h"
#include "platform/sprite.h"
#include "platform/toggle.h"
#include "platform/world_text.h"

namespace Platform::Sdl::Demo {
namespace {

const Color kRed = Color::FromBytes(255, 100, 100), kBlue = Color::FromBytes(91, 122, 233);
const Color kPlayer1 = Color::FromBytes(255, 77, 77), kPlayer2 = Color::FromBytes(77, 77, 255);
const Color kDisabled = Color::FromBytes(200, 200, 200);
const Color kInk = Color::FromBytes(30, 41, 59), kCard = Color::FromBytes(255, 255, 255);

// Adds the rectangle, so it is meant for an object that has none yet. Where the anchors coincide,
// `size` is the full size; where they are apart, it is added to the span between them. The scores
// panel, stretched across 540 units with -40, comes out 500 wide.
RectTransform& Place(SceneObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                     Vector2 size) {
  auto& rt = o.Add<RectTransform>();
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

// Creates a child that covers the whole parent, so the alignment works against the parent's edges.
// Returns the text, through which a caller can still narrow the rectangle.
InterfaceText& Label(SceneObject& parent, const std::string& name, const std::string& text,
                     float size, Color color, TextAlignment align = TextAlignment::Center) {
  SceneObject& o = parent.CreateChild(name);
  Place(o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& t = o.Add<InterfaceText>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(align);
  return t;
}

// Fixed size, placed relative to the parent's centre, unlike the stretched rectangles made with
// Place directly.
SceneObject& Panel(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                   Color color, float radius) {
  SceneObject& o = parent.CreateChild(name);
  Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto& image = o.Add<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  return o;
}

}  // namespace

Vector3 DotPosition(int n, int index) {
  const int row = index / n, column = index % n;
  const float spacing = DotSpacing(n), half = (n - 1) * spacing / 2;
  return {-half + column * spacing, kBoardCentreY + half - row * spacing, 0};
}

void BuildBoardScene(Scene& scene, const DemoOptions& options) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.Add<Camera>();
  camera.SetOrthographicSize(5);
  camera.SetBackgroundColor(Color::FromBytes(243, 245, 250));

  const int n = options.BoardSize;
  SceneObject& boards = scene.CreateObject("Boards");
  SceneObject& board = boards.CreateChild("Board" + std::to_string(n));
  const auto neutral = MakeMaterial("Neutral", Color::FromBytes(148, 163, 184));
  const auto player1 = MakeMaterial("Player1", kPlayer1);
  const auto player2 = MakeMaterial("Player2", kPlayer2);

  SceneObject& squares = board.CreateChild("Squares");
  // Squares are numbered from 1, and a side of n dots has n - 1 of them: 16 squares for n = 5.
  for (int i = 1; i <= (n - 1) * (n - 1); ++i) {
    // The index of the square's top-left dot. Dot rows are one longer than square rows, so the row
    // and column are taken with n - 1 and put together again with n. For n = 5, square 6 is row 1,
    // column 1, giving dot 6; its opposite corner is 6 + 5 + 1 = 12, and the square's centre is
    // midway between the two.
    const int p = ((i - 1) / (n - 1)) * n + (i - 1) % (n - 1);
    const Vector3 a = DotPosition(n, p), b = DotPosition(n, p + n + 1);
    SceneObject& square = squares.CreateChild("Square" + std::to_string(i));
    square.SetLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    SceneObject& background = square.CreateChild("Background");
    auto& sprite = background.Add<Sprite>();
    sprite.SetSize({DotSpacing(n) * 0.84f, DotSpacing(n) * 0.84f});
    // Square n is the first of the second row. On the boards of 4, 5 and 6 this gives two red
    // squares and one blue, matching the scores 2 and 1 written below. A scored square shows its
    // background and any other shows its number, never both.
    const bool scored = i == 1 || i == 2 || i == n;
    sprite.SetColor(i == n ? kBlue : kRed);
    background.SetActive(scored);
    SceneObject& text = square.CreateChild("Text");
    auto& label = text.Add<WorldText>();
    label.SetText(std::to_string(i));
    label.SetCharacterSize(0.3f);
    label.SetColor(Color::FromBytes(203, 213, 225));
    text.SetActive(!scored);
  }

  SceneObject& grid = board.CreateChild("PointsGrid");
  for (int i = 0; i < n * n; ++i) {
    SceneObject& dot = grid.CreateChild("Point" + std::to_string(i));
    dot.SetLocalPosition(DotPosition(n, i));
    auto& sprite = dot.Add<Sprite>();
    sprite.SetShape(Sprite::Shape::Circle);
    sprite.SetSize({0.26f, 0.26f});
    sprite.SetColor(Color::FromBytes(51, 65, 85));
    // Above the lines, which use order 1, so that line ends are hidden under the dots.
    sprite.SetSortingOrder(3);
    // At 0.4 of the spacing, two neighbouring colliders reach 0.8 of the distance between their
    // dots and cannot overlap.
    dot.Add<SphereCollider>(DotSpacing(n) * 0.4f);
    auto& line = dot.Add<LineStrip>();
    line.SetSortingOrder(1);
    line.SetStartWidth(0.13f);
    line.SetEndWidth(0.13f);
    // The lines drawn so far: right from dots of the first rows, down from the first column.
    const int row = i / n, column = i % n;
    // A dot owns one strip, so it can draw right or down but not both. In the first column, rows 0
    // and 1 therefore go right and the downward lines begin at row 2: for n = 5, from dots 10 and
    // 15. The remaining dots keep a strip with no positions set.
    if (row < 2 && column + 1 < n) {
      line.SetPositionCount(2);
      line.SetPosition(0, DotPosition(n, i));
      line.SetPosition(1, DotPosition(n, i + 1));
      line.SetMaterial(neutral);
    } else if (column == 0 && row + 1 < n) {
      line.SetPositionCount(2);
      line.SetPosition(0, DotPosition(n, i));
      line.SetPosition(1, DotPosition(n, i + n));
      // Row n - 2 holds the last downward line, the one that ends at the bottom-left dot; only it
      // has the second player's colour.
      line.SetMaterial(row == n - 2 ? player2 : neutral);
    }
  }

  // The interface.
  SceneObject& front = scene.CreateObject("CanvasFront");
  auto& canvas = front.Add<Canvas>();
  canvas.SetReferenceResolution({540, 960});
  SceneObject& header = front.CreateChild("Header");
  Place(header, {0, 1}, {1, 1}, {0, -44}, {0, 88});
  Label(header, "Title", "Tessellon", 40, kInk);
  SceneObject& scores = front.CreateChild("Scores");
  Place(scores, {0, 1}, {1, 1}, {0, -150}, {-40, 112});
  scores.Add<Image>().SetCornerRadius(18);
  const char* names[2] = {"Jugador 1", "Ordenador"};
  for (int p = 0; p < 2; ++p) {
    SceneObject& panel = scores.CreateChild("Player" + std::to_string(p + 1) + "ScorePanel");
    // Player 0 takes the anchors 0 to 0.5 and player 1 takes 0.5 to 1.
    Place(panel, {p * 0.5f, 0}, {p * 0.5f + 0.5f, 1}, {0, 0}, {0, 0});
    // Only the first player is in colour, in keeping with the turn caption below.
    const Color c = p == 0 ? kPlayer1 : kDisabled;
    SceneObject& nameObject = panel.CreateChild("PlayerText");
    Place(nameObject, {0, 0.55f}, {1, 1}, {0, 0}, {0, 0});
    auto& name = nameObject.Add<InterfaceText>();
    name.SetText(names[p]);
    name.SetFontSize(26);
    name.SetColor(c);
    SceneObject& scoreObject = panel.CreateChild("PlayerScoreText");
    Place(scoreObject, {0, 0}, {1, 0.6f}, {0, 0}, {0, 0});
    auto& score = scoreObject.Add<InterfaceText>();
    score.SetText(p == 0 ? "2" : "1");
    score.SetFontSize(46);
    score.SetColor(c);
  }
  SceneObject& turn = front.CreateChild("TurnInfo");
  Place(turn, {0, 1}, {1, 1}, {0, -236}, {-40, 40});
  Label(turn, "Text", "¡Tu turno! Él juega después — 3×3", 24, kInk);

  SceneObject& buttons = front.CreateChild("Footer");
  Place(buttons, {0, 0}, {1, 0}, {0, 140}, {-40, 64});
  const char* captions[2] = {"Menú", "Nueva partida"};
  for (int b = 0; b < 2; ++b) {
    SceneObject& button = buttons.CreateChild(b == 0 ? "btn_menu" : "btn_reload");
    // The menu button spans 0 to 0.34 and the other 0.38 to 1. In a row 500 wide that is 170 and
    // 310 units with a gap of 20.
    Place(button, {b * 0.38f, 0}, {b == 0 ? 0.34f : 1.0f, 1}, {0, 0}, {0, 0});
    auto& image = button.Add<Image>();
    image.SetColor(b == 0 ? Color::FromBytes(226, 232, 240) : Color::FromBytes(51, 65, 85));
    // Half the row's height of 64, which makes the ends of the buttons round.
    image.SetCornerRadius(32);
    auto& control = button.Add<Button>();
    // The option affects the second button only.
    control.SetPressed(options.PressedButton && b == 1);
    Label(button, "Text", captions[b], 26, b == 0 ? kInk : kCard);
  }

  if (options.ShowPanel) {
    SceneObject& overlay = scene.CreateObject("CanvasPanels");
    auto& panels = overlay.Add<Canvas>();
    panels.SetSortingOrder(5);
    SceneObject& settings = overlay.CreateChild("SettingsPanel");
    Place(settings, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // An alpha of 120 out of 255 lets a little over half of the board show through.
    settings.Add<Image>().SetColor(Color::FromBytes(15, 23, 42, 120));
    auto& animator = settings.Add<Animator>();
    animator.DefineBool("IsShown", true);
    SceneObject& table = Panel(settings, "Table", {0, 40}, {460, 470}, kCard, 24);
    // Label stretches over the whole table, so the anchors are narrowed afterwards to its top
    // fifth.
    Label(table, "Title", "Configuración", 34, kInk)
        .Object()
        .Get<RectTransform>()
        .SetAnchors({0, 0.8f}, {1, 1});
    const char* rows[2] = {"Música", "Efectos de sonido"};
    for (int r = 0; r < 2; ++r) {
      SceneObject& row = table.CreateChild(std::string("Row") + std::to_string(r));
      // Each row is 0.14 of the table high and starts 0.16 below the previous one: 0.62 to 0.76,
      // then 0.46 to 0.60. The -48 leaves 24 units on each side.
      Place(row, {0, 0.62f - r * 0.16f}, {1, 0.76f - r * 0.16f}, {0, 0}, {-48, 0});
      Label(row, "Label", rows[r], 26, kInk, TextAlignment::Left);
      SceneObject& toggleObject = row.CreateChild("Toggle");
      Place(toggleObject, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {80, 44});
      // The first toggle is on and the second off, so one picture shows both states.
      toggleObject.Add<Toggle>().SetIsOnWithoutNotify(r == 0);
    }
    SceneObject& fieldObject = table.CreateChild("InputField");
    Place(fieldObject, {0, 0.2f}, {1, 0.32f}, {0, 0}, {-48, 0});
    auto& field = fieldObject.Add<InputField>();
    field.SetText("Zoé Núñez");
    field.SetFocused(true);
    // The table is 470 high, so its lower edge is 235 below the centre; the button ends at 180 +
    // 32 = 212, which leaves 23 units.
    SceneObject& save =
        Panel(table, "btn_save", {0, -180}, {300, 64}, Color::FromBytes(20, 184, 166), 32);
    save.Add<Button>();
    Label(save, "Text", "Guardar", 26, kCard);
  }
}

}  // namespace Platform::Sdl::Demo
