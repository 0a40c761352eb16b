/*
 * Checks how drawings and ready pictures registered under a path become the pictures that
 * LoadPicture returns. A drawing stays undrawn until its first load, when the drawer set by the
 * backend turns it into pixels; later loads share that result. Without a drawer the load still
 * succeeds with transparent pixels, and an unknown path gives null.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <memory>

namespace Platform {
namespace {

Drawing Square(int side) {
  Drawing d;
  d.width = side;
  d.height = side;
  d.Rect({0, 0, float(side), float(side)}, {255, 0, 0, 255});
  return d;
}

TEST(Resources, ADrawingIsDrawnByTheBackendsDrawerOnceWhenFirstLoaded) {
  Resources resources;
  int drawn = 0;
  resources.SetPictureDrawer([&drawn](const std::string& name, const Drawing& drawing) {
    ++drawn;
    auto p = std::make_shared<Picture>();
    p->name = name;
    p->width = drawing.width;
    p->height = drawing.height;
    // Fills the pixels with the shape count, so the 1 read below proves that the square's single
    // rectangle reached the drawer.
    p->rgba.assign(size_t(drawing.width) * drawing.height * 4, uint8_t(drawing.shapes.size()));
    return p;
  });
  resources.RegisterDrawing("Sprites/square", Square(4));
  EXPECT_EQ(drawn, 0) << "drawn before anyone asked";
  const PicturePtr first = resources.LoadPicture("Sprites/square");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "Sprites/square");
  EXPECT_EQ(first->rgba[0], 1);
  EXPECT_EQ(resources.LoadPicture("Sprites/square"), first);
  EXPECT_EQ(drawn, 1);
}

// A backend that shows nothing has no drawer: the picture is there, of its size, transparent.
TEST(Resources, WithoutADrawerADrawingGivesATransparentPictureOfItsSize) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"Square", 3, 3}, {"Wide", 5, 2}, {"Empty", 0, 4}, {"NegativeSize", -2, 3}};
  for (const auto& c : cases) {
    Resources resources;
    // Keeps one red shape in every case, so zero pixels cannot come from an empty drawing.
    Drawing d = Square(1);
    d.width = c.width;
    d.height = c.height;
    resources.RegisterDrawing("Sprites/x", d);
    const PicturePtr p = resources.LoadPicture("Sprites/x");
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->width, std::max(c.width, 0)) << c.name;
    // Negative sizes are clamped: -2 by 3 gives 0 by 3 and no bytes, while 5 by 2 gives 40 zero
    // bytes.
    EXPECT_EQ(p->height, std::max(c.height, 0)) << c.name;
    EXPECT_EQ(p->rgba, std::vector<uint8_t>(size_t(p->width) * p->height * 4, 0)) << c.name;
  }
}

TEST(Resources, ThePathsLastRegistrationWins) {
  Resources resources;
  auto pixels = std::make_shared<Picture>();
  pixels->name = "pixels";
  // Both orders are tried, so neither kind of registration takes precedence by its type.
  resources.RegisterDrawing("Sprites/a", Square(2));
  resources.RegisterPicture("Sprites/a", pixels);
  EXPECT_EQ(resources.LoadPicture("Sprites/a"), pixels);
  resources.RegisterPicture("Sprites/b", pixels);
  resources.RegisterDrawing("Sprites/b", Square(2));
  ASSERT_NE(resources.LoadPicture("Sprites/b"), nullptr);
  EXPECT_EQ(resources.LoadPicture("Sprites/b")->width, 2);
  EXPECT_EQ(resources.LoadPicture("Sprites/none"), nullptr);
}

}  // namespace
}  // namespace Platform
