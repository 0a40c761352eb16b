#pragma once
// The game's looks: a theme (light or dark) and the players' colours (the standard red and blue,
// or a pair safe for the common colour-vision deficiencies, whose boxes also carry a shape).
// Every coloured thing of every scene draws in one of the swatches below, by its role; applying
// a look writes that look's colours into the swatches, so every scene shows it in its next frame.
// Main thread only.
#include <array>
#include <cstddef>
#include <string>

#include "platform/math_types.h"
#include "platform/swatch.h"

namespace Corvanta::Tessellon::Looks {

enum class Theme { Light, Dark };
enum class PlayerColors { Standard, ColorBlindSafe };

struct Look {
  Theme theme = Theme::Light;
  PlayerColors players = PlayerColors::Standard;
  friend bool operator==(const Look&, const Look&) = default;
};

// Every look, the default (light, standard) first.
inline constexpr std::array<Look, 4> kEveryLook = {{{Theme::Light, PlayerColors::Standard},
                                                    {Theme::Light, PlayerColors::ColorBlindSafe},
                                                    {Theme::Dark, PlayerColors::Standard},
                                                    {Theme::Dark, PlayerColors::ColorBlindSafe}}};
// "light-standard", "dark-color-blind-safe"...: for test names and screenshots.
std::string NameOf(Look look);

// What a colour is for. Seat 1 is the left score card, seat 2 the right one.
enum class Role {
  // The frame of every scene.
  Background,    // behind everything (the camera)
  Card,          // forms, list items, the match maker's card
  PanelTable,    // a panel's card
  Backdrop,      // the dimmed scene behind an open panel
  Ink,           // text on the background, cards and panels
  MutedInk,      // secondary text
  Header,        // the band at the top, and its buttons
  OnColor,       // text and marks on the header, on buttons and on coloured strips
  Button,        // the main action
  SecondButton,  // the two-player game and the review's button
  OnlineButton,  // the online game's button
  Secondary,     // cancel, back, how to play: a light face
  SecondaryInk,  // its caption, and the picker's check mark
  Disabled,      // a control that cannot be pressed now
  DisabledInk,
  Field,       // a picker's field
  ListBorder,  // an open picker list's frame
  Warning,     // resign and stop searching
  Error,       // the log-in scene's error strip
  YouBadge,    // the "you" badge on the human's card
  Notice,      // the coach's notice card
  Thinking,    // the hint's thinking ring
  // The board.
  Dot,
  OpenBox,
  BoxLabel,
  NeutralLine,  // every line but the last
  KeyCursor,
  CoachLine,  // a hint on the board
  Refused,    // the mark of a refused line
  // The players.
  Seat1Text,  // name and score of the player on turn (and of both at the end)
  Seat2Text,
  WaitingText,  // name and score of the player who waits
  Seat1Card,    // the card behind Seat1Text, and so on
  Seat2Card,
  WaitingCard,
  Seat1Line,  // the last line drawn, in its player's colour
  Seat2Line,
  Seat1Box,  // a scored box
  Seat2Box,
  BoxMark,  // the shape on a scored box (colour-blind-safe colours only)
  // The platform's own controls (Platform::Controls): input fields, switches, the focus.
  ControlField,
  ControlEdge,
  ControlInk,
  ControlPlaceholder,
  Accent,  // a switch that is on, the field being typed in
  Knob,
  Focus,
  Count
};
inline constexpr size_t kRoleCount = static_cast<size_t>(Role::Count);

using Colors = std::array<Platform::Color, kRoleCount>;

// The colours of `look`, by role.
const Colors& ColorsOf(Look look);
inline Platform::Color ColorOf(Look look, Role role) {
  return ColorsOf(look)[static_cast<size_t>(role)];
}

// The swatch every scene draws `role` in. The platform's controls draw in theirs from the
// first call on.
const Platform::SwatchPtr& SwatchOf(Role role);
// The role whose swatch `swatch` is, or Role::Count for another one.
Role RoleOf(const Platform::SwatchPtr& swatch);

// The look the swatches show (the default until one is applied).
Look Current();
void Apply(Look look);

// Whether scored boxes and score cards carry their seat's shape: with the colour-blind-safe
// colours, so that the players differ by more than colour.
inline bool ShowsMarks(Look look) {
  return look.players == PlayerColors::ColorBlindSafe;
}
// The shape of a seat: a ring for seat 1, a cross for seat 2.
const char* MarkOf(int seat);

}  // namespace Corvanta::Tessellon::Looks
