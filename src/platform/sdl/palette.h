#pragma once
// The flat look of the game: a light, calm background, dark ink for contrast, white cards.
// Players' colours come from the scene data; these are the colours of everything around them.
#include "platform/sdl/geometry_batch.h"

namespace Platform::Sdl::Palette {

inline constexpr Rgba Background{243, 245, 250, 255};
inline constexpr Rgba Card{255, 255, 255, 255};
inline constexpr Rgba Shadow{15, 23, 42, 28};
inline constexpr Rgba Ink{30, 41, 59, 255};
inline constexpr Rgba MutedInk{100, 116, 139, 255};
inline constexpr Rgba Dot{51, 65, 85, 255};
inline constexpr Rgba NeutralLine{148, 163, 184, 255};
inline constexpr Rgba Button{51, 65, 85, 255};
inline constexpr Rgba ButtonPressed{30, 41, 59, 255};
inline constexpr Rgba ButtonText{255, 255, 255, 255};
inline constexpr Rgba Field{241, 245, 249, 255};
inline constexpr Rgba FieldBorder{203, 213, 225, 255};
inline constexpr Rgba Accent{20, 184, 166, 255};  // toggles on, caret, spinner
inline constexpr Rgba Focus{245, 158, 11, 255};   // the frame round the focused control
inline constexpr Rgba Scrim{15, 23, 42, 120};     // behind a panel
inline constexpr Rgba AdBanner{226, 232, 240, 255};
inline constexpr Rgba AdLabel{71, 85, 105, 255};

}  // namespace Platform::Sdl::Palette
