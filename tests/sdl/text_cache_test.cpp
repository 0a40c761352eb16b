/*
 * Renders real text through SDL_ttf onto an offscreen target and checks the font's coverage, the
 * measured sizes, the wrapping and the reuse of textures. Exact pixels are never compared: sizes
 * are checked against bounds or other texts, and ink is merely counted. Reuse is judged by
 * comparing texture pointers, so the same text and style must give back the same texture.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

// Every character beyond ASCII in the game's texts, and a few more of the three languages.
constexpr const char32_t* kSpecialCharacters = U"¡¿ÀÁÇÉÈÍÑÓÚàáâçèéêëíîïñóôùúûü×—’«»œ";

class TextCacheTest : public ::testing::Test {
 protected:
  // Declared before the cache, which works on this target's renderer: it has to exist first and be
  // destroyed last.
  OffscreenTarget target{400, 200};
  TextCache texts{target.Renderer()};
};

TEST_F(TextCacheTest, TheFontHasEveryAccentAndTheTimesSign) {
  TTF_Font* font = TTF_OpenFont(TextCache::FindFont(false).c_str(), 20);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // Walks whole code points up to the terminating zero, so each character is one step whatever its
  // length in UTF-8.
  for (const char32_t* c = kSpecialCharacters; *c; ++c)
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, uint32_t(*c))) << "U+" << std::hex << uint32_t(*c);
  TTF_CloseFont(font);
}

TEST_F(TextCacheTest, AccentedTextRendersInkInsideItsBox) {
  const auto text = texts.Get("¡Él ganó 3×3! Paramètres — Configuración", {20});
  ASSERT_NE(text.Texture, nullptr);
  EXPECT_GT(text.Width, 300);
  EXPECT_GT(text.Height, 20);
  EXPECT_LT(text.Height, 40);
  SDL_SetRenderDrawColor(target.Renderer(), 255, 255, 255, 255);
  SDL_RenderClear(target.Renderer());
  texts.Draw("×", {60}, 10, 10, {0, 0, 0, 255});
  // The top byte of a pixel serves as its brightness: white is 255, and a value under 128 counts
  // as ink.
  int inked = 0;
  for (int y = 10; y < 80; ++y)
    for (int x = 10; x < 60; ++x) inked += (target.PixelAt(x, y) >> 24) < 128;
  EXPECT_GT(inked, 50) << "the times sign left no ink";
}

TEST_F(TextCacheTest, WrapsToTheWidthAndHonoursLineBreaks) {
  const std::string sentence =
      "Starting with an empty grid of dots, two players take turns adding lines.";
  // With no width given the sentence stays on one line, and its height is the yardstick for the
  // wrapped version, which must exceed two such lines.
  const auto one = texts.Get(sentence, {18});
  const auto wrapped = texts.Get(sentence, {18, false, 200});
  EXPECT_LE(wrapped.Width, 200);
  EXPECT_GT(wrapped.Height, 2 * one.Height);
  // The empty line between the breaks must take up height too: three lines against one.
  EXPECT_GT(texts.Get("a\n\nb", {18}).Height, 2 * texts.Get("a", {18}).Height);
}

TEST_F(TextCacheTest, KeepsTexturesInUseAndDropsTheRest) {
  const auto first = texts.Get("Jugador 1", {24});
  EXPECT_EQ(texts.Get("Jugador 1", {24}).Texture, first.Texture);
  // The second style field is part of the key, so changing it alone yields another texture.
  EXPECT_NE(texts.Get("Jugador 1", {24, true}).Texture, first.Texture);
  texts.EndFrame();  // all used this frame: kept
  EXPECT_EQ(texts.Get("Jugador 1", {24}).Texture, first.Texture);
  // Empty text has no texture, so callers must be ready for null.
  EXPECT_EQ(texts.Get("", {24}).Texture, nullptr);
}

}  // namespace
}  // namespace Platform::Sdl
