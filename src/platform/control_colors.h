#pragma once
// The colours the backends draw the platform's own controls in: an input field's face, edge,
// text and placeholder, a switch's track and knob, the accent (a switch that is on, the edge of
// the field being typed in) and the keyboard focus frame. Process-wide, main thread only; a
// game's look sets them, with swatches, so that the controls follow it.
#include "platform/swatch.h"

namespace Platform {

struct ControlColors {
  Paint field = Color::FromBytes(241, 245, 249);
  Paint fieldEdge = Color::FromBytes(203, 213, 225);
  Paint fieldInk = Color::FromBytes(30, 41, 59);
  Paint placeholder = Color::FromBytes(100, 116, 139);
  Paint accent = Color::FromBytes(20, 184, 166);
  Paint knob = Color::FromBytes(255, 255, 255);
  Paint focus = Color::FromBytes(245, 158, 11);
};

inline ControlColors& Controls() {
  static ControlColors colors;
  return colors;
}

}  // namespace Platform
