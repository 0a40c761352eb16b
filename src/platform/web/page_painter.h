#pragma once
// Paints the draw list of a frame (the desktop's, platform/sdl/draw_list.h, which is plain data)
// on the page's canvas with Canvas 2D, and makes drawings into pixels on a scratch canvas.
// Pictures go to the page once each and are forgotten there once the picture is gone.
#include <map>
#include <memory>

#include "platform/drawing.h"
#include "platform/picture.h"
#include "platform/sdl/draw_list.h"

namespace Platform::Web {

class PagePainter {
 public:
  void Paint(const Sdl::DrawList& list, int frame);

 private:
  int PictureId(const PicturePtr& picture);

  struct KnownPicture {
    std::weak_ptr<const Picture> source;
    int id;
    bool used;
  };
  std::map<const Picture*, KnownPicture> _pictures;
  int _nextPicture = 1;
};

// The pixels of `drawing` drawn by the page's canvas; null for a drawing without area.
PicturePtr DrawOnPage(const std::string& name, const Drawing& drawing);

}  // namespace Platform::Web
