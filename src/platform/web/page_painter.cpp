/*
 * Sends a frame's draw commands to the page in list order, and renders drawings there into pixels
 * that come back as a Picture. std::visit picks the Paint or Shape overload for a command's or
 * shape's type, so a new type without one does not compile. Pictures take another path: PictureId
 * uploads the pixels at first sight and later frames send only the id. The _pictures map carries
 * those ids from frame to frame, and the end of Paint clears out the dead ones.
 */
#include "platform/web/page_painter.h"

#include <type_traits>
#include <variant>

#include "platform/sdl/palette.h"
#include "platform/web/page_calls.h"

namespace Platform::Web {

namespace {

using namespace Platform::Sdl;

void Paint(const FillRect& c) {
  ts_web_rect(c.Rect.X, c.Rect.Y, c.Rect.W, c.Rect.H, c.Radius, c.Color.R, c.Color.G, c.Color.B,
              c.Color.A, c.RotationDegrees);
}
void Paint(const FillDisc& c) {
  ts_web_disc(c.Centre.X, c.Centre.Y, c.Radius, c.Color.R, c.Color.G, c.Color.B, c.Color.A);
}
void Paint(const StrokeLine& c) {
  ts_web_line(c.A.X, c.A.Y, c.B.X, c.B.Y, c.WidthA, c.WidthB, c.Color.R, c.Color.G, c.Color.B,
              c.Color.A);
}
void Paint(const StrokeArc& c) {
  ts_web_arc(c.Centre.X, c.Centre.Y, c.Radius, c.Thickness, c.StartDegrees, c.SweepDegrees,
             c.Color.R, c.Color.G, c.Color.B, c.Color.A);
}
void Paint(const DrawText& c) {
  const int align = c.Style.Align == TextAlign::Left    ? 0
                    : c.Style.Align == TextAlign::Right ? 2
                                                        : 1;
  // The caret keeps the accent colour whatever colour the text has.
  const Rgba caret = Palette::Accent;
  ts_web_text(c.Text.data(), static_cast<int>(c.Text.size()), c.Style.PixelSize, c.Style.Bold,
              c.Style.WrapWidth, align, c.Box.X, c.Box.Y, c.Box.W, c.Box.H, c.Color.R, c.Color.G,
              c.Color.B, c.Color.A, c.Scale, c.Caret, c.MinPixelSize, caret.R, caret.G, caret.B);
}

// Drawing shapes on the page's scratch canvas.
void Shape(const Shapes::Rect& s) {
  ts_web_rect(s.area.x, s.area.y, s.area.w, s.area.h, 0, s.color.r, s.color.g, s.color.b, s.color.a,
              0);
}
void Shape(const Shapes::RoundedRect& s) {
  ts_web_rect(s.area.x, s.area.y, s.area.w, s.area.h, s.radius, s.color.r, s.color.g, s.color.b,
              s.color.a, 0);
}
void Shape(const Shapes::Disc& s) {
  ts_web_disc(s.centre.x, s.centre.y, s.radius, s.color.r, s.color.g, s.color.b, s.color.a);
}
void Shape(const Shapes::Line& s) {
  ts_web_line(s.a.x, s.a.y, s.b.x, s.b.y, s.widthA, s.widthB, s.color.r, s.color.g, s.color.b,
              s.color.a);
}
void Shape(const Shapes::Arc& s) {
  ts_web_arc(s.centre.x, s.centre.y, s.radius, s.thickness, s.startDegrees, s.sweepDegrees,
             s.color.r, s.color.g, s.color.b, s.color.a);
}

}  // namespace

// Returns the page's id for the picture, uploading it first if needed. Ids start at 1, so 0 can
// mean "draw nothing".
int PagePainter::PictureId(const PicturePtr& picture) {
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < size_t(picture->width) * picture->height * 4)
    return 0;  // an empty or truncated picture draws nothing rather than reading past it
  auto& known = _pictures[picture.get()];
  // The map is keyed by address, and a new picture may be allocated where a dead one was.
  // Comparing the weak pointer's owner catches that: the old id is forgotten and a new one is
  // uploaded. A fresh entry has an empty pointer and id 0, so it also comes here, with nothing to
  // forget.
  if (known.source.lock() != picture) {
    if (known.id != 0) ts_web_picture_forget(known.id);
    known = {picture, _nextPicture++, true};
    // The only upload: pixels changed later in a known picture are not sent again, so a new look
    // needs a new Picture.
    ts_web_picture_upload(known.id, picture->width, picture->height, picture->rgba.data());
  }
  known.used = true;
  return known.id;
}

void PagePainter::Paint(const DrawList& list, int frame) {
  for (auto& [address, known] : _pictures) known.used = false;
  ts_web_begin(list.Clear.R, list.Clear.G, list.Clear.B);
  for (const DrawCommand& command : list.Commands) {
    std::visit(
        [this](const auto& c) {
          if constexpr (std::is_same_v<std::decay_t<decltype(c)>, DrawPicture>) {
            if (const int id = PictureId(c.Picture))
              ts_web_picture(id, c.Rect.X, c.Rect.Y, c.Rect.W, c.Rect.H, c.Tint.R, c.Tint.G,
                             c.Tint.B, c.Tint.A, c.RotationDegrees);
          } else {
            // Qualified because the member function Paint hides the overloads of the same name
            // above.
            Web::Paint(c);
          }
        },
        command);
  }
  // Pictures whose source is gone are forgotten on the page too.
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    // A picture not drawn in this frame but still held somewhere stays uploaded, so showing it
    // again costs no transfer.
    if (!it->second.used && it->second.source.expired()) {
      ts_web_picture_forget(it->second.id);
      it = _pictures.erase(it);
    } else {
      ++it;
    }
  }
  ts_web_end(frame);
}

PicturePtr DrawOnPage(const std::string& name, const Drawing& drawing) {
  if (drawing.width <= 0 || drawing.height <= 0) return nullptr;
  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = drawing.width;
  picture->height = drawing.height;
  // Sized before the page writes into it, 4 bytes a pixel; the cast to size_t keeps the product
  // from overflowing int.
  picture->rgba.resize(size_t(drawing.width) * drawing.height * 4);
  ts_web_drawing_begin(drawing.width, drawing.height, drawing.cornerRadius);
  // Platform::Shape is the variant type; plain Shape would find the functions above.
  for (const Platform::Shape& shape : drawing.shapes)
    std::visit([](const auto& s) { Web::Shape(s); }, shape);
  ts_web_drawing_end(picture->rgba.data());
  return picture;
}

}  // namespace Platform::Web
