#pragma once
// Pictures and clips by resource path ("Pictures/flag"). Code that makes assets registers
// them here at start, as pixels or as drawings; a drawing is turned into pixels by the
// backend's drawer when it is first loaded (without a drawer, a backend that shows nothing,
// it gives a transparent picture of its size). A path not registered is asked of the
// backend's loader (files of the desktop game), once, and the answer is kept. An unknown path
// gives null.
#include <functional>
#include <map>
#include <string>

#include "platform/audio.h"
#include "platform/drawing.h"
#include "platform/picture.h"

namespace Platform {

class Resources {
 public:
  using PictureLoader = std::function<PicturePtr(const std::string& path)>;
  using PictureDrawer = std::function<PicturePtr(const std::string& name, const Drawing& drawing)>;

  void RegisterPicture(const std::string& path, PicturePtr picture);
  void RegisterDrawing(const std::string& path, Drawing drawing);
  void RegisterClip(const std::string& path, AudioClipPtr clip);
  void SetPictureLoader(PictureLoader loader) { _loader = std::move(loader); }
  void SetPictureDrawer(PictureDrawer drawer) { _drawer = std::move(drawer); }

  PicturePtr LoadPicture(const std::string& path);
  AudioClipPtr LoadClip(const std::string& path) const;

 private:
  std::map<std::string, PicturePtr> _pictures;
  std::map<std::string, Drawing> _drawings;
  std::map<std::string, AudioClipPtr> _clips;
  PictureLoader _loader;
  PictureDrawer _drawer;
};

}  // namespace Platform
