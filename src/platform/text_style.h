#pragma once
// How a text is set: shared by world texts and interface texts.

namespace Platform {

enum class TextAlignment { Left, Center, Right };

}  // namespace Platform
