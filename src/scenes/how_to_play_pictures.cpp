#include "scenes/how_to_play_pictures.h"

#include <array>
#include <string>

#include "looks/looks.h"
#include "platform/image.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::SceneObject;

// A row of three boxes: the dots 0..3 along the top and the bottom.
constexpr float kBox = 30;
constexpr float kDot = 7;
constexpr float kLine = 4;
// The board's colours in the look in force: lines of earlier turns, each player's last line,
// player 1's box.
using Looks::Role;
const Platform::SwatchPtr& kDrawn = Looks::SwatchOf(Role::NeutralLine);
const Platform::SwatchPtr& kRed = Looks::SwatchOf(Role::Seat1Line);
const Platform::SwatchPtr& kBlue = Looks::SwatchOf(Role::Seat2Line);
const Platform::SwatchPtr& kRedBox = Looks::SwatchOf(Role::Seat1Box);

// Where a line lies: its kind and its index along the row.
enum class Side { Top, Bottom, Upright };
struct Stroke {
  Side side;
  int index;  // the box for Top and Bottom; the upright line 0..3 from the left
  Platform::SwatchPtr color;
};

struct Picture {
  std::array<bool, 3> taken;  // boxes filled with player 1's colour
  std::vector<Stroke> strokes;
};

// Every top and bottom drawn in grey: the row is a chain of three.
std::vector<Stroke> Chain() {
  std::vector<Stroke> strokes;
  for (int box = 0; box < 3; ++box) {
    strokes.push_back({Side::Top, box, kDrawn});
    strokes.push_back({Side::Bottom, box, kDrawn});
  }
  return strokes;
}

std::vector<Picture> Pictures() {
  std::vector<Stroke> chain = Chain();
  std::vector<Stroke> opened = chain;
  opened.push_back({Side::Upright, 0, kBlue});
  std::vector<Stroke> doubleCross = opened;
  doubleCross.push_back({Side::Upright, 1, kRed});
  doubleCross.push_back({Side::Upright, 3, kRed});
  return {
      // Three sides drawn, the fourth in red: the box is red's.
      {{true, false, false},
       {{Side::Top, 0, kDrawn},
        {Side::Bottom, 0, kDrawn},
        {Side::Upright, 0, kDrawn},
        {Side::Upright, 1, kRed},
        {Side::Top, 1, kDrawn}}},
      // The box taken, red draws again.
      {{true, false, false},
       {{Side::Top, 0, kDrawn},
        {Side::Bottom, 0, kDrawn},
        {Side::Upright, 0, kDrawn},
        {Side::Upright, 1, kRed},
        {Side::Top, 1, kDrawn},
        {Side::Bottom, 2, kRed}}},
      // Blue opens the chain: all three boxes are red's to take.
      {{false, false, false}, opened},
      // Red takes one and hands the last two back: blue takes them and must play on.
      {{true, false, false}, doubleCross},
  };
}

Platform::Image& Rect(SceneObject& parent, const std::string& name, Platform::Vector2 at,
                      Platform::Vector2 size, const Platform::SwatchPtr& color, float radius) {
  auto& image =
      Element(parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, at, size}).Add<Platform::Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  return image;
}

void DrawPicture(SceneObject& diagram, const Picture& picture) {
  const float left = -1.5f * kBox, top = kBox / 2, bottom = -kBox / 2;
  // The board's own background behind its white boxes, as in a game.
  Rect(diagram, "Backdrop", {}, {3 * kBox + kDot + 6, kBox + kDot + 6}, Palette::kBackground, 4);
  for (int box = 0; box < 3; ++box)
    Rect(diagram, "Box" + std::to_string(box), {left + (box + 0.5f) * kBox, 0},
         {kBox - kLine - 2, kBox - kLine - 2},
         picture.taken[box] ? kRedBox : Looks::SwatchOf(Role::OpenBox), 3);
  int n = 0;
  for (const Stroke& stroke : picture.strokes) {
    const std::string name = "Line" + std::to_string(n++);
    if (stroke.side == Side::Upright)
      Rect(diagram, name, {left + stroke.index * kBox, 0}, {kLine, kBox}, stroke.color, 1);
    else
      Rect(diagram, name,
           {left + (stroke.index + 0.5f) * kBox, stroke.side == Side::Top ? top : bottom},
           {kBox, kLine}, stroke.color, 1);
  }
  for (int column = 0; column <= 3; ++column)
    for (float y : {top, bottom})
      Rect(diagram, "Dot", {left + column * kBox, y}, {kDot, kDot}, Looks::SwatchOf(Role::Dot),
           kDot / 2);
}

}  // namespace

void BuildHowToPlayPictures(SceneObject& content, const Layout& layout) {
  SceneObject& row = Element(content, "Pictures", layout);
  const std::vector<Picture> pictures = Pictures();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const float from = static_cast<float>(i) / static_cast<float>(pictures.size());
    const float to = static_cast<float>(i + 1) / static_cast<float>(pictures.size());
    SceneObject& cell =
        Element(row, "Picture" + std::to_string(i), {{from, 0}, {to, 1}, {}, {-6, 0}});
    SceneObject& diagram =
        Element(cell, "Diagram",
                {{0.5f, 1}, {0.5f, 1}, {0, -4}, {3 * kBox + kDot, kBox + kDot}, {0.5f, 1}});
    DrawPicture(diagram, pictures[i]);
    TextElement(cell, "Caption",
                {{0, 0}, {1, 1}, {0, -(kBox + kDot + 8) / 2}, {0, -(kBox + kDot + 8)}}, "", 14,
                Palette::kInk);
  }
}

}  // namespace Corvanta::Tessellon::SceneData
