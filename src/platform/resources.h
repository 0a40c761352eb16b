#pragma once
// Pictures and clips by resource path ("Sprites/lang_en"). Code that makes assets registers
// them here at start; a path not registered is asked of the backend's loader (files of the
// desktop game), once, and the answer is kept. An unknown path gives null.
#include <functional>
#include <map>
#include <string>

#include "platform/audio.h"
#include "platform/picture.h"

namespace Platform {

class Resources {
 public:
  using PictureLoader = std::function<PicturePtr(const std::string& path)>;

  void RegisterPicture(const std::string& path, PicturePtr picture);
  void RegisterClip(const std::string& path, AudioClipPtr clip);
  void SetPictureLoader(PictureLoader loader) { _loader = std::move(loader); }

  PicturePtr LoadPicture(const std::string& path);
  AudioClipPtr LoadClip(const std::string& path) const;

 private:
  std::map<std::string, PicturePtr> _pictures;
  std::map<std::string, AudioClipPtr> _clips;
  PictureLoader _loader;
};

}  // namespace Platform
