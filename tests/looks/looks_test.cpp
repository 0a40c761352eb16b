// The looks: every table complete, a look applied reaches what is already built, and the
// colour-blind-safe colours keep the two players apart for the common colour-vision
// deficiencies, with shapes that read on their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "looks/looks.h"
#include "platform/contrast.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/material.h"

namespace Corvanta::Tessellon::Looks {
namespace {

using Platform::Color;

class LooksTest : public testing::TestWithParam<Look> {
 protected:
  void TearDown() override { Apply(Look{}); }
};

// --- Colour vision -------------------------------------------------------------------------
// The simulation of a full dichromacy (Machado, Oliveira and Fernandes, 2009) on linear RGB,
// then the CIELAB difference (1976) between two colours as such a viewer sees them.
using Matrix = std::array<std::array<double, 3>, 3>;
struct Deficiency {
  const char* name;
  Matrix matrix;
};
constexpr Deficiency kDeficiencies[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};
constexpr Matrix kNormalVision{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double Linear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Lab(Color c, const Matrix& seen) {
  const std::array<double, 3> rgb{Linear(c.r), Linear(c.g), Linear(c.b)};
  std::array<double, 3> v{};
  for (int i = 0; i < 3; ++i)
    v[i] = std::clamp(seen[i][0] * rgb[0] + seen[i][1] * rgb[1] + seen[i][2] * rgb[2], 0.0, 1.0);
  const double x = (0.4124 * v[0] + 0.3576 * v[1] + 0.1805 * v[2]) / 0.95047;
  const double y = 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
  const double z = (0.0193 * v[0] + 0.1192 * v[1] + 0.9505 * v[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(Color a, Color b, const Matrix& seen) {
  const auto la = Lab(a, seen), lb = Lab(b, seen);
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The least contrast between a line and a box of its own player's colour (it is also told by
// its width and place; the original look has 1.58).
constexpr float kLineOnItsBox = 1.5f;

// A difference a player tells at a glance on a small area.
constexpr double kApart = 20;

TEST_P(LooksTest, EveryRoleHasAColourAndTheSwatchesShowTheLookApplied) {
  const Look look = GetParam();
  const Colors& colors = ColorsOf(look);  // a role left unset throws here
  Platform::Image image;
  image.SetColor(SwatchOf(Role::Ink));
  Platform::InterfaceText text;
  text.SetColor(SwatchOf(Role::Seat2Text));
  const auto material = Platform::MakeMaterial("Player1Line", SwatchOf(Role::Seat1Line));
  Apply(look);
  EXPECT_EQ(Current(), look);
  for (size_t i = 0; i < kRoleCount; ++i) {
    EXPECT_EQ(SwatchOf(static_cast<Role>(i))->color, colors[i]) << "role " << i;
    EXPECT_EQ(RoleOf(SwatchOf(static_cast<Role>(i))), static_cast<Role>(i));
  }
  // What was built before the look was applied shows it now.
  EXPECT_EQ(image.GetColor(), ColorOf(look, Role::Ink));
  EXPECT_EQ(text.GetColor(), ColorOf(look, Role::Seat2Text));
  EXPECT_EQ(material->Now(), ColorOf(look, Role::Seat1Line));
}

// What the board shows is seen on the board: the dots, the lines and each player's last line
// on the background, a scored box's shape on the box (3:1, as graphics need).
TEST_P(LooksTest, TheBoardsPartsStandOutFromWhatIsBehindThem) {
  const Look look = GetParam();
  auto ratio = [look](Role a, Role b) {
    return Platform::ContrastRatio(ColorOf(look, a), ColorOf(look, b));
  };
  for (Role part : {Role::Dot, Role::NeutralLine, Role::Seat1Line, Role::Seat2Line})
    EXPECT_GE(ratio(part, Role::Background), Platform::kLargeTextContrast)
        << "role " << static_cast<int>(part);
  EXPECT_GE(ratio(Role::Dot, Role::OpenBox), Platform::kLargeTextContrast);
  // A player's last line often runs along one of their own boxes: it must still show there.
  EXPECT_GE(ratio(Role::Seat1Line, Role::Seat1Box), kLineOnItsBox);
  EXPECT_GE(ratio(Role::Seat2Line, Role::Seat2Box), kLineOnItsBox);
  // The platform's input fields: their text and placeholder are text like any other.
  EXPECT_GE(ratio(Role::ControlInk, Role::ControlField), Platform::kNormalTextContrast);
  EXPECT_GE(ratio(Role::ControlPlaceholder, Role::ControlField), Platform::kNormalTextContrast);
  if (ShowsMarks(look)) {
    EXPECT_GE(ratio(Role::BoxMark, Role::Seat1Box), Platform::kLargeTextContrast);
    EXPECT_GE(ratio(Role::BoxMark, Role::Seat2Box), Platform::kLargeTextContrast);
  }
}

// The two players' colours: apart for everyone, and with the colour-blind-safe colours also for
// each common dichromacy; those looks mark the boxes with two different shapes too.
TEST_P(LooksTest, ThePlayersAreToldApart) {
  const Look look = GetParam();
  const std::array<std::array<Role, 2>, 3> pairs = {{{Role::Seat1Box, Role::Seat2Box},
                                                     {Role::Seat1Line, Role::Seat2Line},
                                                     {Role::Seat1Text, Role::Seat2Text}}};
  for (const auto& pair : pairs) {
    const Color a = ColorOf(look, pair[0]), b = ColorOf(look, pair[1]);
    EXPECT_GE(Difference(a, b, kNormalVision), kApart) << "role " << static_cast<int>(pair[0]);
    if (!ShowsMarks(look)) continue;
    for (const Deficiency& deficiency : kDeficiencies)
      EXPECT_GE(Difference(a, b, deficiency.matrix), kApart)
          << deficiency.name << ", role " << static_cast<int>(pair[0]);
  }
  EXPECT_EQ(ShowsMarks(look), look.players == PlayerColors::ColorBlindSafe);
  EXPECT_STRNE(MarkOf(1), MarkOf(2));
}

INSTANTIATE_TEST_SUITE_P(Looks, LooksTest, testing::ValuesIn(kEveryLook),
                         [](const testing::TestParamInfo<Look>& tc) {
                           std::string name = NameOf(tc.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Looks
