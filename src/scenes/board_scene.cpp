#include "scenes/board_scene.h"

#include <algorithm>
#include <string>

#include "assets/asset_paths.h"
#include "board_scene/board_scene_controller.h"
#include "board_scene/board_scene_references.h"
#include "common/scenes.h"
#include "looks/looks.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/collider.h"
#include "platform/image.h"
#include "platform/line_strip.h"
#include "platform/material.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "platform/smart_banner.h"
#include "platform/sprite.h"
#include "platform/world_text.h"
#include "presentation/camera_behaviour.h"
#include "presentation/loading_circle_behaviour.h"
#include "scenes/board_scene_coach.h"
#include "scenes/scene_builders.h"
#include "scenes/settings_panel_scene.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/game_over_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"
#include "ui/restart_panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::Color;
using Platform::SceneObject;
using Platform::Vector2;
using Platform::Vector3;

// World layout: the camera shows 10 units of height; the board spans kBoardSpan units and sits
// below the score panel, clear of the banner at the bottom of the screen.
constexpr float kCameraHalfHeight = 5.0f;
constexpr float kBoardSpan = 4.6f;
constexpr float kBoardCentreY = -0.8f;
constexpr float kDotSize = 0.24f;
constexpr float kBannerMargin = 0.2f;   // world units between the banner and the lowest dot
constexpr float kColliderShare = 0.4f;  // of the dot spacing
constexpr float kBoxShare = 0.92f;      // of the dot spacing

using Looks::Role;
const Platform::SwatchPtr& Of(Role role) {
  return Looks::SwatchOf(role);
}

using ControllerRef = Platform::Ref<BoardSceneController>;
using References = BoardSceneReferences;

// The canvas layout (reference pixels): the header's height, and in landscape the band of the
// turn line under it and the width of the columns beside the board.
constexpr float kHeaderHeight = 90;
constexpr float kTurnBand = 56;
constexpr float kSideColumn = 260;
// Portrait: the show-result button in the strip of the undo and hint buttons, this high over
// the banner, so that it stays clear of the lowest dots on short screens too.
constexpr float kResultMargin = 8;
constexpr Layout kScoresPortrait{{0, 1}, {1, 1}, {0, -90}, {0, 170}, {0.5f, 1}};
constexpr Layout kTurnPortrait{{0, 0}, {1, 0}, {0, 25}, {-20, 44}};
// The two cards and the restart button between them, across a screen 540 reference pixels wide:
// the button keeps 9 pixels clear of each card.
constexpr float kCardPortraitWidth = 206;
constexpr float kCardPortraitCentre = 0.24f;  // player 2's at 1 less this
constexpr Layout kReloadPortrait{{0.5f, 1}, {0.5f, 1}, {0, -65}, {56, 56}};

// Where the boards' centre sits on a screen `screenHeight` pixels high: as designed, raised
// when the banner strip at the bottom of that screen would reach the lowest dots (only on
// short screens, where the banner's least height is a larger share).
Vector3 BoardCentre(int screenHeight) {
  if (screenHeight <= 0) return {0, kBoardCentreY, 0};
  const float unitsPerPixel = 2 * kCameraHalfHeight / static_cast<float>(screenHeight);
  const float bannerTop =
      -kCameraHalfHeight + Platform::SmartBannerHeight(screenHeight) * unitsPerPixel;
  const float lowestCentre = bannerTop + kBannerMargin + kDotSize / 2 + kBoardSpan / 2;
  return {0, std::max(kBoardCentreY, lowestCentre), 0};
}

// The board scene's layout for the shape of the screen, made again whenever the screen's size
// changes. Portrait: the score panel across the top, the board below it, as designed.
// Landscape: the turn line under the header, the board as large as fits between it and the
// banner, the two score cards beside the board (player 1 left, player 2 right), the restart
// button under player 1's card.
class BoardSceneLayout : public Platform::Component {
 public:
  void OnStart() override { Apply(); }
  void OnFrame() override {
    if (App().ScreenWidth() != _width || App().ScreenHeight() != _height) Apply();
  }

 private:
  static void Place(Platform::SceneObject* object, const Layout& layout) {
    if (object == nullptr) return;
    auto& rect = object->Get<Platform::RectTransform>();
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetAnchoredPosition(layout.position);
    rect.SetSizeDelta(layout.size);
  }

  void Apply() {
    _width = App().ScreenWidth();
    _height = App().ScreenHeight();
    if (_width <= 0 || _height <= 0) return;
    Platform::Scene& scene = App().CurrentScene();
    const bool landscape = _width > _height;
    const float h = static_cast<float>(_height), w = static_cast<float>(_width);
    const float s = Platform::Canvas().ScaleFactor(_width, _height);  // screen px per reference px
    const float unitsPerPixel = 2 * kCameraHalfHeight / h;
    // What the camera behaviour's framing makes of "/Boards" on this screen.
    const float framing = std::min(1.0f, CameraBehaviour::FramingFactor(_width, _height));

    Vector3 centre = BoardCentre(_height);
    float scale = 1;
    float boardHalfReference = 0;
    if (landscape) {
      const float top = (kHeaderHeight + kTurnBand) * s;
      const float bottom = h - Platform::SmartBannerHeight(_height);
      const float margin = kDotSize / unitsPerPixel + 12 * s;
      const float byHeight = bottom - top - 2 * margin;
      const float byWidth = w - 2 * kSideColumn * s - 2 * margin;
      const float span = std::max(1.0f, std::min(byHeight, byWidth));  // screen px
      scale = span * unitsPerPixel / kBoardSpan;
      centre = {0, kCameraHalfHeight - (top + bottom) / 2 * unitsPerPixel, 0};
      boardHalfReference = (span / 2 + margin) / s;
    }
    if (Platform::SceneObject* boards = scene.Find("/Boards"))
      for (const auto& board : boards->Children()) {
        board->SetLocalPosition(landscape ? Vector3{centre.x / framing, centre.y / framing, 0}
                                          : centre);
        board->SetLocalScale({scale, scale, 1});
      }

    const float bannerReference = Platform::SmartBannerHeight(_height) / s;
    auto find = [&scene](const char* path) { return scene.Find(path); };
    CoachFrame coach{.landscape = landscape,
                     .banner = bannerReference,
                     .headerHeight = kHeaderHeight,
                     .turnBand = kTurnBand,
                     .side = boardHalfReference + kSideColumn / 2,
                     .columnWidth = kSideColumn,
                     .centreY = (bannerReference - kHeaderHeight) / 2};
    LayOutCoachControls(scene, coach);
    if (!landscape) {
      Place(find("/CanvasFront/Scores"), kScoresPortrait);
      Place(find("/CanvasFront/Scores/Player1ScorePanel"), CardPortrait(kCardPortraitCentre));
      Place(find("/CanvasFront/Scores/Player2ScorePanel"), CardPortrait(1 - kCardPortraitCentre));
      Place(find("/CanvasFront/Scores/TurnInfoText"), kTurnPortrait);
      Place(find("/CanvasFront/Scores/ReloadButton"), kReloadPortrait);
      Place(find("/CanvasFront/ResultButton"),
            {{0.5f, 0}, {0.5f, 0}, {0, bannerReference + kResultMargin}, {300, 56}, {0.5f, 0}});
      Place(find("/CanvasFront/ResignButton"),
            {{0.5f, 0}, {0.5f, 0}, {0, bannerReference + kResultMargin}, {300, 56}, {0.5f, 0}});
      return;
    }
    const float side = boardHalfReference + kSideColumn / 2;
    Place(find("/CanvasFront/Scores"),
          {{0, 0}, {1, 1}, {0, -kHeaderHeight}, {0, -kHeaderHeight - bannerReference}, {0.5f, 1}});
    Place(find("/CanvasFront/Scores/TurnInfoText"),
          {{0, 1}, {1, 1}, {0, -kTurnBand / 2}, {-20, 44}, {0.5f, 0.5f}});
    Place(find("/CanvasFront/Scores/Player1ScorePanel"),
          {{0.5f, 0.5f}, {0.5f, 0.5f}, {-side, 60}, {220, 110}, {0.5f, 0.5f}});
    Place(find("/CanvasFront/Scores/Player2ScorePanel"),
          {{0.5f, 0.5f}, {0.5f, 0.5f}, {side, 60}, {220, 110}, {0.5f, 0.5f}});
    Place(find("/CanvasFront/Scores/ReloadButton"),
          {{0.5f, 0.5f}, {0.5f, 0.5f}, {-side, -60}, {64, 64}, {0.5f, 0.5f}});
    Place(find("/CanvasFront/ResultButton"), {{0.5f, 0.5f},
                                              {0.5f, 0.5f},
                                              {side, -60 - kHeaderHeight / 2},
                                              {kSideColumn - 20, 56},
                                              {0.5f, 0.5f}});
    Place(find("/CanvasFront/ResignButton"), {{0.5f, 0.5f},
                                              {0.5f, 0.5f},
                                              {side, -60 - kHeaderHeight / 2},
                                              {kSideColumn - 20, 56},
                                              {0.5f, 0.5f}});
  }

  static Layout CardPortrait(float anchorX) {
    return {{anchorX, 1}, {anchorX, 1}, {0, -10}, {kCardPortraitWidth, 110}, {0.5f, 1}};
  }

  int _width = -1, _height = -1;
};

BoardObjects BuildBoard(SceneObject& boards, int n) {
  SceneObject& board = boards.CreateChild("Board" + std::to_string(n));
  BoardObjects objects;
  objects.size = n;
  objects.container = &board;
  board.SetLocalPosition(BoardCentre(boards.App().ScreenHeight()));
  const float spacing = kBoardSpan / static_cast<float>(n - 1);
  auto place = [&](float column, float row) {
    return Vector3{-kBoardSpan / 2 + column * spacing, kBoardSpan / 2 - row * spacing, 0};
  };

  SceneObject& squares = board.CreateChild("Squares");
  for (int i = 1; i <= (n - 1) * (n - 1); ++i) {
    const int row = (i - 1) / (n - 1), column = (i - 1) % (n - 1);
    SceneObject& square = squares.CreateChild("Square" + std::to_string(i));
    square.SetLocalPosition(
        place(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f));
    auto& background = square.CreateChild("Background").Add<Platform::Sprite>();
    background.SetColor(Of(Role::OpenBox));
    background.SetSize({spacing * kBoxShare, spacing * kBoxShare});
    background.SetSortingOrder(0);
    auto& text = square.CreateChild("Text").Add<Platform::WorldText>();
    text.SetCharacterSize(spacing * 0.3f);
    text.SetColor(Of(Role::BoxLabel));
    // The shape of the player who scored the box, shown with the colour-blind-safe colours.
    SceneObject& markObject = square.CreateChild("Mark");
    auto& mark = markObject.Add<Platform::WorldText>();
    mark.SetCharacterSize(spacing * 0.42f);
    mark.SetColor(Of(Role::BoxMark));
    markObject.SetActive(false);
    objects.boxes.push_back({&square, &text.Object(), &background, &markObject});
  }

  SceneObject& grid = board.CreateChild("PointsGrid");
  for (int i = 0; i < n * n; ++i) {
    SceneObject& dot = grid.CreateChild("Point" + std::to_string(i));
    dot.SetLocalPosition(place(static_cast<float>(i % n), static_cast<float>(i / n)));
    auto& sprite = dot.Add<Platform::Sprite>();
    sprite.SetShape(Platform::Sprite::Shape::Circle);
    sprite.SetColor(Of(Role::Dot));
    sprite.SetSize({kDotSize, kDotSize});
    sprite.SetSortingOrder(3);
    dot.Add<Platform::SphereCollider>(spacing * kColliderShare);
    auto& drag = dot.Add<Platform::LineStrip>();
    drag.SetPositionCount(2);
    drag.SetStartWidth(0.08f);
    drag.SetEndWidth(0.08f);
    drag.SetSortingOrder(2);
    objects.dots.emplace_back(&dot);
  }
  board.SetActive(false);  // the set-up activates the board of the chosen size
  return objects;
}

void BuildHeader(SceneObject& canvas, const ControllerRef& controller, References& refs) {
  SceneObject& header =
      Element(canvas, "HeaderPanel", {{0, 1}, {1, 1}, {0, 0}, {0, 90}, {0.5f, 1}});
  header.Add<Platform::Image>().SetColor(Palette::kHeader);
  refs.headerText = &TextElement(header, "HeaderText", {{0, 0}, {1, 1}, {}, {-200, 0}}, "Tessellon",
                                 38, Palette::kWhite);
  ButtonElement(header, "BackButton", {{0, 0.5f}, {0, 0.5f}, {50, 0}, {70, 60}}, "\u2190",
                Palette::kHeader, [controller] {
                  if (controller) controller->ShowExitPanel(true);
                });
  ButtonElement(header, "SettingsButton", {{1, 0.5f}, {1, 0.5f}, {-50, 0}, {70, 60}}, "\u2699",
                Palette::kHeader, [controller] {
                  if (controller) controller->ShowSettingsPanel(true);
                });
}

// The marks a score card carries: a bar in the player's colour under the card on turn, the
// badge of the human's card against the computer, and the computer's thinking ring.
void BuildCardMarks(SceneObject& card, const Platform::SwatchPtr& color, ScoreCardObjects& refs) {
  SceneObject& mark = Element(card, "TurnMark", {{0.2f, 0}, {0.8f, 0}, {0, 4}, {0, 6}, {0.5f, 0}});
  auto& bar = mark.Add<Platform::Image>();
  bar.SetColor(color);
  bar.SetCornerRadius(3);
  mark.SetActive(false);
  refs.turnMark = &mark;

  // Beside the score, low on the left: the name across the top stays clear of it in every
  // language ("Jugador" met it there).
  SceneObject& badge = Element(card, "YouBadge", {{0, 0}, {0, 0}, {8, 14}, {58, 26}, {0, 0}});
  auto& pill = badge.Add<Platform::Image>();
  pill.SetColor(Of(Role::YouBadge));
  pill.SetCornerRadius(13);
  refs.youBadgeText = &TextElement(badge, "Text", kFill, "", 18, Palette::kWhite);
  badge.SetActive(false);
  refs.youBadge = &badge;

  SceneObject& thinking = Element(card, "Thinking", {{1, 1}, {1, 1}, {-8, -8}, {26, 26}, {1, 1}});
  auto& ring = thinking.Add<Platform::Image>();
  ring.SetColor(Palette::kWhite);
  ring.SetPicture(card.App().Resources().LoadPicture(PicturePaths::LoadingCircle));
  thinking.Add<LoadingCircleBehaviour>();
  thinking.SetActive(false);
  refs.thinking = &thinking;
  refs.thinkingRing = &ring;
}

// The notice of who begins a game against the computer, over the middle of the board.
void BuildStartNotice(SceneObject& canvas, References& refs) {
  SceneObject& notice = Element(canvas, "StartNotice", At({0, -60}, {420, 76}));
  auto& body = notice.Add<Platform::Image>();
  body.SetColor(Palette::kHeader);
  body.SetCornerRadius(38);
  refs.startNoticeText = &TextElement(notice, "Text", kFill, "", 32, Palette::kWhite);
  notice.SetActive(false);
  refs.startNotice = &notice;
}

// The mark of a refused line: the stroke the player tried and a ring where it ended.
void BuildRefusedMark(Platform::Scene& scene, References& refs) {
  SceneObject& mark = scene.CreateObject("RefusedMark");
  auto& ring = mark.Add<Platform::Sprite>();
  ring.SetShape(Platform::Sprite::Shape::Circle);
  ring.SetColor(Of(Role::Refused));
  ring.SetSize({kDotSize * 2.4f, kDotSize * 2.4f});
  ring.SetSortingOrder(2);
  auto& stroke = mark.Add<Platform::LineStrip>();
  stroke.SetMaterial(Platform::MakeMaterial("RefusedLine", Of(Role::Refused)));
  stroke.SetPositionCount(2);
  stroke.SetStartWidth(0.06f);
  stroke.SetEndWidth(0.06f);
  stroke.SetSortingOrder(2);
  mark.SetActive(false);
  refs.refusedMark = &mark;
  refs.refusedStroke = &stroke;
}

// The question before a game in progress is thrown away: the exit panel's look.
RestartPanelController& BuildRestartPanel(SceneObject& canvas) {
  return BuildQuestionPanel<RestartPanelController>(canvas, "RestartPanel", Scenes::BoardScene);
}

ScoreCardObjects BuildPlayerPanel(SceneObject& scores, const char* name, float anchorX, int seat) {
  const Platform::SwatchPtr& color = Of(seat == 1 ? Role::Seat1Text : Role::Seat2Text);
  ScoreCardObjects refs;
  SceneObject& panel = Element(
      scores, name, {{anchorX, 1}, {anchorX, 1}, {0, -10}, {kCardPortraitWidth, 110}, {0.5f, 1}});
  auto& body = panel.Add<Platform::Image>();
  body.SetColor(Of(seat == 1 ? Role::Seat1Card : Role::Seat2Card));  // the controller keeps it so
  body.SetCornerRadius(14);
  refs.background = &body;
  refs.name = &TextElement(panel, "PlayerText", {{0, 0.6f}, {1, 1}, {}, {-10, 0}}, "", 26, color);
  refs.score =
      &TextElement(panel, "PlayerScoreText", {{0, 0}, {1, 0.6f}, {}, {-10, 0}}, "0", 48, color);
  BuildCardMarks(panel, color, refs);
  // The seat's shape, low on the right beside the score (the "you" badge is on the left),
  // shown with the colour-blind-safe colours.
  SceneObject& seatMark = Element(panel, "SeatMark", {{1, 0}, {1, 0}, {-10, 12}, {30, 30}, {1, 0}});
  refs.seatMarkText = &TextElement(seatMark, "Text", kFill, Looks::MarkOf(seat), 26, color);
  refs.seatMark = &seatMark;
  seatMark.SetActive(false);
  return refs;
}

void BuildScores(SceneObject& canvas, const ControllerRef& controller, References& refs) {
  SceneObject& scores = Element(canvas, "Scores", kScoresPortrait);
  refs.player1 = BuildPlayerPanel(scores, "Player1ScorePanel", kCardPortraitCentre, 1);
  refs.player2 = BuildPlayerPanel(scores, "Player2ScorePanel", 1 - kCardPortraitCentre, 2);
  refs.turnInfoText = &TextElement(scores, "TurnInfoText", kTurnPortrait, "", 28, Palette::kInk);
  Platform::Button& reload = ButtonElement(scores, "ReloadButton", kReloadPortrait, "\u21bb",
                                           Palette::kButton, [controller] {
                                             if (controller) controller->ReloadButtonEvent();
                                           });
  refs.reloadButton = &reload.Object();
}

// The game-over panel's control that moves it aside, so that the final board can be seen.
void BuildViewBoardButton(SceneObject& content, const ControllerRef& controller, References& refs) {
  Platform::Button& button =
      ButtonElement(content, "ViewBoardButton", {{0.5f, 1}, {0.5f, 1}, {0, -305}, {280, 48}}, "",
                    Palette::kSecondary, [controller] {
                      if (controller) controller->ShowFinalBoard();
                    });
  refs.viewBoardButtonText = &button.Object().Get("Text").Get<Platform::InterfaceText>();
}

void BuildGameOverPanel(SceneObject& canvas, const ControllerRef& controller, References& refs) {
  // Tall enough for the review button under the view-board button, inside the panel.
  SceneObject& object = PanelElement(canvas, "GameOverPanel", {480, 600}, 0.26f);
  SceneObject& content = object.Get("Table/Content");
  TextElement(content, "WinnerText", {{0, 1}, {1, 1}, {0, -40}, {0, 60}}, "", 36, Palette::kInk);
  auto row = [&content](const char* label, const char* value, float y, float split = 0.62f) {
    TextElement(content, label, {{0, 1}, {split, 1}, {0, y}, {0, 44}}, "", 26, Palette::kInk)
        .SetAlignment(Platform::TextAlignment::Left);
    TextElement(content, value, {{split, 1}, {1, 1}, {0, y}, {0, 44}}, "", 26, Palette::kInk)
        .SetAlignment(Platform::TextAlignment::Right);
  };
  // The reason's value is the longest ("Victoria por puntos"): its row gives it more room.
  row("WinReasonText", "WinReasonValue", -120, 0.42f);
  row("Player1RatingText", "Player1RatingValue", -180);
  row("Player2RatingText", "Player2RatingValue", -240);

  SceneObject& footer = object.Get("Table/Footer");
  auto toMenu = [controller] {
    if (controller) controller->ShowExitPanel(true);
  };
  SceneObject& online = Element(footer, "OnlineButtons", {{0, 0}, {1, 1}, {}, {0, 0}});
  ButtonElement(online, "btn_main_menu", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 64}}, "",
                Palette::kButton, toMenu);
  SceneObject& normal = Element(footer, "NormalButtons", {{0, 0}, {1, 1}, {}, {0, 0}});
  ButtonElement(normal, "btn_main_menu", {{0.27f, 0.5f}, {0.27f, 0.5f}, {}, {190, 64}}, "",
                Palette::kCancel, toMenu);
  ButtonElement(normal, "btn_reload", {{0.73f, 0.5f}, {0.73f, 0.5f}, {}, {190, 64}}, "",
                Palette::kButton, [controller] {
                  if (controller) controller->ReloadButtonEvent();
                });
  AddCoachToGameOverPanel(object, refs);
  auto& panel = object.Add<GameOverPanelController>();
  WirePanel(panel);
  refs.gameOverPanel = &panel;
  BuildViewBoardButton(content, controller, refs);
}

// Height in reference pixels of the banner strip at the bottom of the screen.
float BannerReferenceHeight(const Platform::Application& app) {
  const Platform::Canvas canvas;
  const float scale = canvas.ScaleFactor(app.ScreenWidth(), app.ScreenHeight());
  return Platform::SmartBannerHeight(app.ScreenHeight()) / (scale > 0 ? scale : 1);
}

// After the end: the control that brings the game-over panel back over the final board, just
// above the banner; inactive until the panel has been moved aside.
void BuildResultButton(SceneObject& canvas, const ControllerRef& controller, References& refs) {
  const float bottom = BannerReferenceHeight(canvas.App()) + kResultMargin;
  Platform::Button& button = ButtonElement(
      canvas, "ResultButton", {{0.5f, 0}, {0.5f, 0}, {0, bottom}, {300, 56}, {0.5f, 0}}, "",
      Palette::kButton, [controller] {
        if (controller) controller->ShowResult();
      });
  button.Object().SetActive(false);
  refs.resultButton = &button.Object();
  refs.resultButtonText = &button.Object().Get("Text").Get<Platform::InterfaceText>();
}

// The online match's resign button, where the result button stands in the other modes (the
// two are never shown together); the controller shows it while the match is in play.
void BuildResignButton(SceneObject& canvas, const ControllerRef& controller, References& refs) {
  const float bottom = BannerReferenceHeight(canvas.App()) + kResultMargin;
  Platform::Button& button = ButtonElement(
      canvas, "ResignButton", {{0.5f, 0}, {0.5f, 0}, {0, bottom}, {300, 56}, {0.5f, 0}}, "Resign",
      Palette::kWarning, [controller] {
        if (controller) controller->ResignButton();
      });
  button.Object().SetActive(false);
  refs.resignButton = &button.Object();
  refs.resignButtonText = &button.Object().Get("Text").Get<Platform::InterfaceText>();
}

}  // namespace

void BuildBoardScene(Platform::Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 0, -10});
  auto& camera = cameraObject.Add<Platform::Camera>();
  camera.SetOrthographicSize(kCameraHalfHeight);
  camera.SetBackgroundColor(Palette::kBackground);
  // Shrinks "/Boards" on screens narrower than the reference proportions, and again whenever
  // the screen size changes.
  cameraObject.Add<CameraBehaviour>();
  cameraObject.Add<BoardSceneLayout>();

  auto& controller = scene.CreateObject("BoardSceneController").Add<BoardSceneController>();
  controller.SetAiDepth(2);
  controller.SetLineMaterials(Platform::MakeMaterial("NeutralLine", Of(Role::NeutralLine)),
                              Platform::MakeMaterial("Player1Line", Of(Role::Seat1Line)),
                              Platform::MakeMaterial("Player2Line", Of(Role::Seat2Line)));
  const ControllerRef ref(&controller);
  References refs;

  SceneObject& boards = scene.CreateObject("Boards");
  for (int n : kBoardSizes) refs.boards.push_back(BuildBoard(boards, n));

  SceneObject& canvasObject = scene.CreateObject("CanvasFront");
  canvasObject.Add<Platform::Canvas>().SetSortingOrder(1);
  BuildHeader(canvasObject, ref, refs);
  BuildScores(canvasObject, ref, refs);
  BuildCoachControls(canvasObject, ref, refs);
  // Before the panels, so that an open panel (the quit question's buttons) is drawn over it.
  BuildStartNotice(canvasObject, refs);
  refs.settingsPanel = &BuildSettingsPanel(canvasObject);
  ExitPanelController& exitPanel = BuildExitPanel(canvasObject, Scenes::MainMenuScene);
  refs.exitPanel = &exitPanel;
  BuildResultButton(canvasObject, ref, refs);
  BuildResignButton(canvasObject, ref, refs);
  BuildGameOverPanel(canvasObject, ref, refs);
  RestartPanelController& restartPanel = BuildRestartPanel(canvasObject);
  refs.restartPanel = &restartPanel;
  // Built last, so that it is drawn over the panels that are still hiding.
  LoadingPanelController& loadingPanel = BuildLoadingPanel(canvasObject);
  SceneObject& loading = loadingPanel.Object();
  refs.loadingPanel = &loadingPanel;
  exitPanel.SetLoadingPanel(&loading);
  restartPanel.SetLoadingPanel(&loading);
  BuildRefusedMark(scene, refs);
  controller.Bind(refs);
}

void RegisterBoardScene(Platform::SceneRegistry& registry) {
  registry.Register(static_cast<int>(Scenes::BoardScene), "BoardScene", BuildBoardScene);
}

}  // namespace Corvanta::Tessellon::SceneData
