#include "platform/resources.h"

namespace Platform {

void Resources::RegisterPicture(const std::string& path, PicturePtr picture) {
  _pictures[path] = std::move(picture);
}

void Resources::RegisterClip(const std::string& path, AudioClipPtr clip) {
  _clips[path] = std::move(clip);
}

PicturePtr Resources::LoadPicture(const std::string& path) {
  if (auto it = _pictures.find(path); it != _pictures.end()) return it->second;
  PicturePtr loaded = _loader ? _loader(path) : nullptr;
  _pictures[path] = loaded;
  return loaded;
}

AudioClipPtr Resources::LoadClip(const std::string& path) const {
  auto it = _clips.find(path);
  return it == _clips.end() ? nullptr : it->second;
}

}  // namespace Platform
