/*
 * Builds the colour table of each look once and keeps one shared set of swatches, indexed by role,
 * that is recoloured in place. ColorsOf makes the tables on its first call; Swatches, on its own
 * first call, makes one swatch per role from the default look and hands some of them to the
 * platform's controls. Apply then copies a look's table into those same swatches, so a holder of a
 * swatch need not fetch it again. A Role cast to an index is the key of both tables and swatches,
 * so the enumerators must stay contiguous from zero with Count last.
 */
#include "looks/looks.h"

#include "platform/control_colors.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Corvanta::Tessellon::Looks {

namespace {

using Platform::Color;

// Channels run from 0 to 255 here, while the brace form in the tables takes 0 to 1. The dark
// CoachLine's alpha of 217 is 217 / 255, about 0.85, the same as the light one's 0.85f.
constexpr Color Bytes(int r, int g, int b, int a = 255) {
  return Color::FromBytes(r, g, b, a);
}

// What a role holds until its look's table sets it: no look may leave one unset.
constexpr Color kUnset{-1, -1, -1, -1};

// Hands the table through unchanged, or throws with the look's name and the role's position in
// Role, counted from zero (0 is Background). The exact comparison works because kUnset's negative
// channels match no colour the tables set.
Colors Checked(Colors colors, Look look) {
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i] == kUnset)
      throw std::logic_error("the look " + NameOf(look) + " sets no colour for role " +
                             std::to_string(i));
  return colors;
}

// One table per look, written out whole so that each can be read (and checked) as it stands.
// The light theme with the standard colours is the game's original look.
Colors Table(Look look) {
  // The two flags are independent: the theme picks one half of this function, and the players'
  // colours pick a branch inside that half.
  const bool dark = look.theme == Theme::Dark;
  const bool safe = look.players == PlayerColors::ColorBlindSafe;
  Colors c;
  // Filling comes first, so that a role missed below still holds kUnset and is caught by Checked.
  c.fill(kUnset);
  auto set = [&c](Role role, Color color) { c[static_cast<size_t>(role)] = color; };
  if (!dark) {
    set(Role::Background, {0.93f, 0.94f, 0.96f, 1});
    set(Role::Card, {1, 1, 1, 1});
    set(Role::PanelTable, {0.98f, 0.98f, 0.98f, 1});
    set(Role::Backdrop, {0, 0, 0, 0.55f});
    set(Role::Ink, {0.15f, 0.17f, 0.22f, 1});
    set(Role::MutedInk, {0.35f, 0.37f, 0.42f, 1});
    set(Role::Header, {0.16f, 0.2f, 0.3f, 1});
    set(Role::OnColor, {1, 1, 1, 1});
    set(Role::Button, {0.22f, 0.45f, 0.85f, 1});
    set(Role::SecondButton, {0.1f, 0.45f, 0.32f, 1});
    set(Role::OnlineButton, {0.45f, 0.24f, 0.55f, 1});
    set(Role::Secondary, {0.85f, 0.9f, 1, 1});
    set(Role::SecondaryInk, {0.1f, 0.28f, 0.62f, 1});
    set(Role::Disabled, {0.87f, 0.88f, 0.9f, 1});
    set(Role::DisabledInk, {0.36f, 0.38f, 0.42f, 1});
    set(Role::Field, {0.9f, 0.91f, 0.94f, 1});
    set(Role::ListBorder, {0.72f, 0.75f, 0.8f, 1});
    set(Role::Warning, {0.72f, 0.22f, 0.15f, 1});
    set(Role::Error, {0.85f, 0.2f, 0.2f, 1});
    set(Role::YouBadge, Bytes(15, 118, 110));
    set(Role::Notice, {1, 0.96f, 0.85f, 1});
    set(Role::Thinking, {0.36f, 0.38f, 0.42f, 1});
    set(Role::Dot, {0.15f, 0.17f, 0.22f, 1});
    set(Role::OpenBox, {1, 1, 1, 1});
    set(Role::BoxLabel, {0.75f, 0.77f, 0.8f, 1});
    set(Role::NeutralLine, {0.35f, 0.37f, 0.42f, 1});
    set(Role::KeyCursor, {0.96f, 0.62f, 0.04f, 1});
    set(Role::CoachLine, {0.1f, 0.75f, 0.35f, 0.85f});
    set(Role::Refused, {0.86f, 0.2f, 0.2f, 0.45f});
    set(Role::WaitingText, Bytes(200, 200, 200));
    set(Role::WaitingCard, Bytes(17, 24, 39));
    set(Role::Seat1Card, Bytes(17, 24, 39));
    set(Role::Seat2Card, Bytes(255, 255, 255));
    set(Role::BoxMark, Bytes(17, 24, 39));
    set(Role::ControlField, Bytes(241, 245, 249));
    set(Role::ControlEdge, Bytes(203, 213, 225));
    set(Role::ControlInk, Bytes(30, 41, 59));
    set(Role::ControlPlaceholder, Bytes(97, 112, 135));
    set(Role::Accent, Bytes(20, 184, 166));
    set(Role::Knob, Bytes(255, 255, 255));
    set(Role::Focus, Bytes(245, 158, 11));
    // In the light theme only the seats' texts, lines and boxes depend on the players' colours;
    // the cards and BoxMark are already set above for both.
    if (!safe) {
      set(Role::Seat1Text, Bytes(255, 77, 77));
      set(Role::Seat2Text, Bytes(77, 77, 255));
      set(Role::Seat1Line, {0.9f, 0.15f, 0.15f, 1});
      set(Role::Seat2Line, {0.15f, 0.3f, 0.95f, 1});
      set(Role::Seat1Box, Bytes(255, 100, 100));
      set(Role::Seat2Box, Bytes(91, 122, 233));
    } else {
      // Orange against blue: apart for red-green and blue-yellow deficiencies alike, and
      // apart in lightness too.
      set(Role::Seat1Text, Bytes(230, 159, 0));
      set(Role::Seat2Text, Bytes(0, 114, 178));
      set(Role::Seat1Line, Bytes(213, 94, 0));
      set(Role::Seat2Line, Bytes(0, 114, 178));
      set(Role::Seat1Box, Bytes(230, 159, 0));
      set(Role::Seat2Box, Bytes(86, 180, 233));
    }
    // The light half ends here and the dark half starts again from unset roles, so a new role
    // needs a colour in both halves.
    return c;
  }
  set(Role::Background, Bytes(15, 23, 42));
  set(Role::Card, Bytes(30, 41, 59));
  set(Role::PanelTable, Bytes(30, 41, 59));
  set(Role::Backdrop, {0, 0, 0, 0.6f});
  set(Role::Ink, Bytes(226, 232, 240));
  set(Role::MutedInk, Bytes(148, 163, 184));
  set(Role::Header, Bytes(36, 48, 78));
  set(Role::OnColor, {1, 1, 1, 1});
  set(Role::Button, Bytes(37, 99, 235));
  set(Role::SecondButton, {0.1f, 0.45f, 0.32f, 1});
  set(Role::OnlineButton, {0.45f, 0.24f, 0.55f, 1});
  set(Role::Secondary, Bytes(51, 65, 85));
  set(Role::SecondaryInk, Bytes(191, 219, 254));
  set(Role::Disabled, Bytes(39, 49, 66));
  set(Role::DisabledInk, Bytes(148, 163, 184));
  set(Role::Field, Bytes(51, 65, 85));
  set(Role::ListBorder, Bytes(100, 116, 139));
  set(Role::Warning, {0.72f, 0.22f, 0.15f, 1});
  set(Role::Error, {0.85f, 0.2f, 0.2f, 1});
  set(Role::YouBadge, Bytes(15, 118, 110));
  set(Role::Notice, Bytes(66, 56, 30));
  set(Role::Thinking, Bytes(148, 163, 184));
  set(Role::Dot, Bytes(203, 213, 225));
  set(Role::OpenBox, Bytes(30, 41, 59));
  set(Role::BoxLabel, Bytes(100, 116, 139));
  set(Role::NeutralLine, Bytes(148, 163, 184));
  set(Role::KeyCursor, {0.96f, 0.62f, 0.04f, 1});
  set(Role::CoachLine, Bytes(34, 197, 94, 217));
  set(Role::Refused, Bytes(239, 68, 68, 128));
  set(Role::WaitingText, Bytes(148, 163, 184));
  set(Role::WaitingCard, Bytes(30, 41, 59));
  set(Role::Seat1Card, Bytes(30, 41, 59));
  set(Role::Seat2Card, Bytes(30, 41, 59));
  set(Role::ControlField, Bytes(51, 65, 85));
  set(Role::ControlEdge, Bytes(100, 116, 139));
  set(Role::ControlInk, Bytes(226, 232, 240));
  set(Role::ControlPlaceholder, Bytes(176, 186, 200));
  set(Role::Accent, Bytes(20, 184, 166));
  set(Role::Knob, Bytes(241, 245, 249));
  set(Role::Focus, Bytes(245, 158, 11));
  // The dark theme sets BoxMark inside each branch rather than above them; dropping it from one
  // would make Checked throw for that look.
  if (!safe) {
    set(Role::Seat1Text, Bytes(255, 107, 107));
    set(Role::Seat2Text, Bytes(129, 140, 248));
    set(Role::Seat1Line, Bytes(248, 113, 113));
    set(Role::Seat2Line, Bytes(96, 130, 255));
    set(Role::Seat1Box, Bytes(200, 70, 70));
    set(Role::Seat2Box, Bytes(70, 100, 210));
    set(Role::BoxMark, Bytes(255, 255, 255));
  } else {
    set(Role::Seat1Text, Bytes(230, 159, 0));
    set(Role::Seat2Text, Bytes(86, 180, 233));
    // Boxes deeper than the lines, so that a player's last line shows beside their boxes.
    set(Role::Seat1Line, Bytes(230, 159, 0));
    set(Role::Seat2Line, Bytes(86, 180, 233));
    set(Role::Seat1Box, Bytes(176, 112, 0));
    set(Role::Seat2Box, Bytes(30, 112, 165));
    set(Role::BoxMark, Bytes(255, 255, 255));
  }
  return c;
}

// The position in kEveryLook is also the position in ColorsOf's tables, which are built in that
// order: dark with standard colours gives 2.
size_t IndexOf(Look look) {
  for (size_t i = 0; i < kEveryLook.size(); ++i)
    if (kEveryLook[i] == look) return i;
  // Reached only by a Look holding values outside the two enums, which then gets the default
  // look's table.
  return 0;
}

// Made on first use and never resized afterwards, so the references SwatchOf returns stay valid.
std::vector<Platform::SwatchPtr>& Swatches() {
  static std::vector<Platform::SwatchPtr> swatches = [] {
    std::vector<Platform::SwatchPtr> made;
    // The default look matches the starting value of CurrentLook, so Current agrees with the
    // swatches before any Apply.
    const Colors& colors = ColorsOf(Look{});
    for (const Color& color : colors) made.push_back(Platform::MakeSwatch(color));
    // Copies the pointer, not the swatch: a platform control shares its swatch with the scenes and
    // is recoloured along with them.
    auto of = [&made](Role role) { return made[static_cast<size_t>(role)]; };
    Platform::ControlColors& controls = Platform::Controls();
    controls.field = of(Role::ControlField);
    controls.fieldEdge = of(Role::ControlEdge);
    controls.fieldInk = of(Role::ControlInk);
    controls.placeholder = of(Role::ControlPlaceholder);
    controls.accent = of(Role::Accent);
    controls.knob = of(Role::Knob);
    controls.focus = of(Role::Focus);
    return made;
  }();
  return swatches;
}

Look& CurrentLook() {
  static Look look;
  return look;
}

}  // namespace

std::string NameOf(Look look) {
  return std::string(look.theme == Theme::Dark ? "dark" : "light") +
         (look.players == PlayerColors::ColorBlindSafe ? "-color-blind-safe" : "-standard");
}

// All the tables are built and checked together on the first call, so a colour missing from any
// look throws even when another look was asked for. After such a throw the static stays
// uninitialised and the next call tries again. The tables then live as long as the program, which
// keeps the returned reference valid.
const Colors& ColorsOf(Look look) {
  static const std::array<Colors, kEveryLook.size()> tables = [] {
    std::array<Colors, kEveryLook.size()> made{};
    for (size_t i = 0; i < kEveryLook.size(); ++i)
      made[i] = Checked(Table(kEveryLook[i]), kEveryLook[i]);
    return made;
  }();
  return tables[IndexOf(look)];
}

// The bounds check of at() makes Role::Count throw std::out_of_range, since the last valid index
// is one below it.
const Platform::SwatchPtr& SwatchOf(Role role) {
  return Swatches().at(static_cast<size_t>(role));
}

// Compares the pointers, not the colours, because roles may share a colour: the light Seat1Card
// and WaitingCard are both (17, 24, 39) and still have to be told apart.
Role RoleOf(const Platform::SwatchPtr& swatch) {
  const auto& swatches = Swatches();
  for (size_t i = 0; i < swatches.size(); ++i)
    if (swatches[i] == swatch) return static_cast<Role>(i);
  return Role::Count;
}

Look Current() {
  return CurrentLook();
}

// The table is fetched first, so a throw from ColorsOf leaves swatches and current look as they
// were. Colours are written through the existing pointers; replacing the pointers instead would
// leave scenes and controls holding the old swatches.
void Apply(Look look) {
  const Colors& colors = ColorsOf(look);
  auto& swatches = Swatches();
  for (size_t i = 0; i < swatches.size(); ++i) swatches[i]->color = colors[i];
  CurrentLook() = look;
}

// Every seat other than 1 gets the cross, so callers should pass only 1 or 2.
const char* MarkOf(int seat) {
  return seat == 1 ? "\u25cb" : "\u2715";
}

}  // namespace Corvanta::Tessellon::Looks
